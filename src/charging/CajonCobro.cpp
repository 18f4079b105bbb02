#include "charging/CajonCobro.h"

#include "terminal/ConfigFile.h"

#include <QEventLoop>
#include <QTimer>

namespace kuz::charging {

void CajonCobro::agotado(int segundos)
{
    oculta();
    FinCajon f;
    f.tipo = FinCajon::Rehusado;
    f.aviso = { QStringLiteral("El cajón %1 no ha terminado el cobro en %2 segundos: el tique no "
                               "se ha cerrado. Compruebe el cajón antes de cobrar de nuevo.")
                    .arg(nombre())
                    .arg(segundos),
        QStringLiteral("Cajón ") + nombre() };
    termina(f);
}

void CajonCobro::termina(FinCajon f)
{
    if (m_fin)
        return;
    m_fin = std::move(f);
    emit terminado();
}

void CajonCobro::panel(const QString &texto)
{
    estado = texto;
    visible = true;
    if (alCambiar)
        alCambiar();
}

void CajonCobro::avanza(int paso)
{
    progreso = progreso >= maximo ? 0 : std::min(maximo, progreso + paso);
    if (alCambiar)
        alCambiar();
}

void CajonCobro::oculta()
{
    visible = false;
    if (alCambiar)
        alCambiar();
}

int CajonCobro::muestraMensaje(const QString &texto, const QString &titulo, QMessageBox::Icon icono,
    QMessageBox::StandardButtons botones)
{
    if (mensaje)
        return mensaje(texto, titulo, icono, botones);
    qInfo("%s: %s", qPrintable(titulo), qPrintable(texto));
    return QMessageBox::Ok;
}

FinCajon EsperaCajon(CajonCobro &cajon, const PeticionCajon &p, int limiteSegundos)
{
    QEventLoop bucle;
    QTimer limite;
    limite.setSingleShot(true);
    QObject::connect(&cajon, &CajonCobro::terminado, &bucle, &QEventLoop::quit);
    QObject::connect(&limite, &QTimer::timeout, &cajon, [&] { cajon.agotado(limiteSegundos); });
    limite.start(std::max(1, limiteSegundos) * 1000);
    cajon.inicia(p);
    if (!cajon.fin())
        bucle.exec();
    limite.stop();
    return *cajon.fin();
}

int LimiteEsperaCajon()
{
    bool ok = false;
    const int s = LeeIni(QStringLiteral("EsperaCajonSegundos"), QStringLiteral("120")).toInt(&ok);
    return ok && s > 0 ? s : 120;
}

QString CentimosCajon(Importe importe)
{
    const QString t = QString::number(importe.redondea(2).units() / (Importe::kEscala / 100));
    return t.size() <= 2 ? QLatin1Char('0') + t : t;
}

} // namespace kuz::charging
