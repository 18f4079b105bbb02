#include "closing/InformePagina.h"

#include "app/common/Fechas.h"
#include "app/common/Traduce.h"
#include "closing/LineasInforme.h"
#include "platform/core/Clock.h"
#include "printing/page/ImpresionPagina.h"
#include "terminal/TerminalParams.h"

using kuz::platform::Status;
using kuz::printing::DispositivoPagina;

namespace kuz::closing {

using namespace lineas;

namespace {

const QString kI = QStringLiteral("I");

// The page's places: texts left-aligned at x centimetres from the margin, the report's rule
// (to 6.5 cm short of the sheet's edge) and the short rule of the tips (8 cm short).
class Hoja
{
public:
    explicit Hoja(DispositivoPagina &d)
        : m_d(d)
    { }
    void en(double x, const QString &texto, bool nuevaLinea = false)
    {
        printing::ImprimeTexto(m_d, texto, kI, x, nuevaLinea);
    }
    void linea(const QString &texto) { en(0, texto, true); }
    void regla() { printing::ImprimeLinea(m_d, 0, 6.5, 0.02); }
    void reglaCorta() { printing::ImprimeLinea(m_d, 0, 8, 0.02); }
    // A label at 0 and four values at 3, 4.5, 6 and 7.5, the last ending the line.
    void cuatro(const QString &etiqueta, const std::array<QString, 4> &v)
    {
        en(0, etiqueta);
        const double xs[] = { 3, 4.5, 6, 7.5 };
        for (int i = 0; i < 4; ++i)
            en(xs[i], v[size_t(i)], i == 3);
    }

private:
    DispositivoPagina &m_d;
};

QString hoy()
{
    return platform::Clock::today().toString(QStringLiteral("dd/MM/yyyy"));
}

void cabecera(Hoja &h, const PeticionCierre &p, const DatosInforme &d, const TotalesCierre &t)
{
    h.linea(p.z ? QStringLiteral("Listado Z") : QStringLiteral("Listado X"));
    h.regla();
    h.linea(QStringLiteral("Departamento: ") + d.nombreDpto);
    h.linea(p.z ? QStringLiteral("              (CON BORRADO)")
                : QStringLiteral("              (SIN BORRADO)"));
    h.linea(QStringLiteral("Camarero    : ") + d.nombreCamarero);
    const QDate fecha = Param.lFechaHotNo != u"0" ? platform::Clock::today() : d.fecha;
    h.linea(QStringLiteral("Fecha Hotel : ") + fecha.toString(QStringLiteral("dd/MM/yyyy")));
    h.linea(QStringLiteral("Fecha       : ") + hoy());
    h.regla();
    h.linea(QStringLiteral("Concepto         Mañana       Tarde       Noche       Total  Nº"));
    h.regla();
    auto rango = [&](const QString &etiqueta, auto valor) {
        h.en(0, etiqueta);
        for (int i = 0; i < 3; ++i)
            h.en(3 + 2 * i, valor(i), i == 2);
    };
    rango(QStringLiteral("De fecha "), [&](int i) { return app::FormateaFecha(t.fechaDesde[i]); });
    rango(QStringLiteral("A fecha "), [&](int i) { return app::FormateaFecha(t.fechaHasta[i]); });
    rango(QStringLiteral("De tiquet "), [&](int i) { return QString::number(t.tiquetDesde[i]); });
    rango(QStringLiteral("A  tiquet "), [&](int i) { return QString::number(t.tiquetHasta[i]); });
    if (Param.PreFacturaTexto != u"0") {
        auto albaranes = [&](const char *etiqueta, const std::array<int, kTurnos> &v) {
            h.linea(QString::fromUtf8(etiqueta) + der(QString::number(v[0]), 9) + u' '
                + der(QString::number(v[1]), 9) + u' ' + der(QString::number(v[2]), 9));
        };
        albaranes("De Albaran  ", t.albaranDesde);
        albaranes("A  Albaran  ", t.albaranHasta);
    }
    h.regla();
}

void formas(
    Hoja &h, const DatosInforme &d, const TotalesCierre &t, const DatosDpto &dpto, bool zelt)
{
    std::array<Importe, 3> tips {};
    if (zelt)
        tips = d.tipsTarjeta;
    for (int s = 0; s < t.slotsUsados(); ++s) {
        const size_t k = size_t(s);
        const QString desc = dpto.descripcion(t.codigoFormaPago[k]);
        const std::array<Importe, 4> importe = { t.totalFormaPago[0][k], t.totalFormaPago[1][k],
            t.totalFormaPago[2][k], t.totalFormaPago[3][k] };
        if (zelt) {
            h.en(3,
                desc == u"Efectivo" ? filaEfectivoTips(desc, importe, tips)
                                    : filaForma(desc, importe, d.tiquetsFormaPago[k]),
                true);
            continue;
        }
        h.en(0, desc);
        for (int i = 0; i < 4; ++i)
            h.en(3 + 1.5 * i, dinero(importe[size_t(i)]));
        h.en(9, entero(d.tiquetsFormaPago[k]), true);
    }
    const auto cobrado = cobradoTurno(t, dpto);
    const Importe totalTips = tips[0] + tips[1] + tips[2];
    h.regla();
    h.cuatro(QStringLiteral("Totales  "),
        { dinero(cobrado[0] - tips[0]), dinero(cobrado[1] - tips[1]), dinero(cobrado[2] - tips[2]),
            dinero(cobrado[3] - totalTips) });
    h.regla();
    h.regla();
    auto enteros = [](const std::array<int, kTurnos> &v) {
        return std::array<QString, 4> { entero(v[0]), entero(v[1]), entero(v[2]), entero(v[3]) };
    };
    auto importes = [](const std::array<Importe, kTurnos> &v) {
        return std::array<QString, 4> { dinero(v[0]), dinero(v[1]), dinero(v[2]), dinero(v[3]) };
    };
    h.cuatro(QStringLiteral("Pax      "), enteros(t.comensales));
    const std::pair<const char *, const std::array<Importe, kTurnos> *> partes[]
        = { { "Comida   ", &t.comida }, { "Bebida   ", &t.bebida }, { "Otros    ", &t.otros } };
    for (const auto &[etiqueta, valores] : partes) {
        QString texto = QString::fromUtf8(etiqueta);
        h.cuatro(app::Traduce(texto, Param.lIdiomaActual), importes(*valores));
    }
}

void abonos(Hoja &h, const DatosInforme &d, const TotalesCierre &t, bool comprimido)
{
    const auto &ab = d.abonos;
    if (!comprimido)
        h.cuatro(QStringLiteral("Total Abonos"),
            { dinero(ab[0]), dinero(ab[1]), dinero(ab[2]), dinero(ab[0] + ab[1] + ab[2]) });
    h.regla();
    h.en(0, QStringLiteral("Mesas Abiertas Pendientes: "));
    h.en(6, entero(d.mesasPendientes), true);
    h.regla();
    if (Param.lNoVerEstadisMesasCierre != u"1") {
        for (int i = 0; i < 8; ++i) {
            for (int c = 0; c < 3; ++c) {
                const int hora = i + 8 * c;
                const double x = c == 0 ? 0 : 4.5 + 3 * (c - 1);
                h.en(x, etiquetaHora(hora) + u':');
                h.en(x + (c == 0 ? 2 : 1.5), QString::number(t.tiquetsHora[size_t(hora)]), c == 2);
            }
        }
    }
    h.regla();
    if (d.tips.empty())
        return;
    Importe totalDia;
    for (const DatosInforme::TipsForma &f : d.tips)
        totalDia += f.total;
    if (Param.lFormatoImpHestrava != u"0") {
        QString tips = QStringLiteral("Tips");
        h.linea(izq(app::Traduce(tips, Param.lIdiomaActual), 9));
        h.reglaCorta();
        h.linea(izq(QStringLiteral("Forma Pago"), 15) + u' ' + der(QStringLiteral("Mañana"), 15));
        h.reglaCorta();
        for (const DatosInforme::TipsForma &f : d.tips)
            h.linea(izq(f.descripcion, 12) + u' '
                + der(printing::FormatoMascara(f.turnos[0], QStringLiteral("#0")), 15));
    } else {
        h.linea(izq(QStringLiteral("Tips"), 9));
        h.reglaCorta();
        h.linea(izq(QStringLiteral("Forma Pago"), 15) + u' ' + der(QStringLiteral("Importe"), 15));
        h.reglaCorta();
        for (const DatosInforme::TipsForma &f : d.tips)
            h.linea(izq(f.descripcion, 15) + u' ' + der(dinero(f.total), 15));
    }
    h.reglaCorta();
    h.linea(der(QStringLiteral("Total"), 15) + u' ' + der(dinero(totalDia), 15));
}

} // namespace

Status dibujaInforme(DispositivoPagina &hoja, const PeticionCierre &peticion, const DatosInforme &d,
    const TotalesCierre &t, const DatosDpto &dpto)
{
    Hoja h(hoja);
    // The page has no compressed body: it is always the full report.
    cabecera(h, peticion, d, t);
    formas(h, d, t, dpto, Param.lZelt != u"0");
    abonos(h, d, t, false);
    if (d.donativos) {
        printing::ImprimeLinea(hoja, 0, 8, 0.02);
        h.linea(QStringLiteral("Total Donativos:") + dinero(*d.donativos));
        printing::ImprimeLinea(hoja, 0, 8, 0.02);
    }
    if (!hoja.error().isEmpty())
        return Status::failure(hoja.error());
    return {};
}

Status imprimeInformePagina(const QString &impresora, const PeticionCierre &peticion,
    const DatosInforme &d, const TotalesCierre &t, const DatosDpto &dpto)
{
    using namespace printing;
    auto abierta = AbreImpresoraPagina(impresora, QStringLiteral("Orbanza"));
    if (abierta.ok())
        ObjImpresion = std::move(abierta.value());
    else if (!ObjImpresion || ObjImpresion->terminado())
        return Status::failureOf(abierta);
    DispositivoPagina &hoja = *ObjImpresion;
    FuentePagina f = hoja.fuente();
    bool ok = false;
    const double tamano = Param.lTamañoLetraLaser.trimmed().toDouble(&ok);
    f.tamano = ok && tamano > 0 ? tamano : 11;
    hoja.setFuente(f);
    if (Param.lBandejaImpresion != u"0")
        hoja.setBandeja(Param.lNumeroBandeja.trimmed().toInt());
    nMargenSuperior = Param.nCabecera;
    nMargenIzquierdo = Param.nMargenIzq;
    hoja.setCurrentY(nMargenSuperior);
    hoja.setCurrentX(nMargenIzquierdo);
    const Status st = dibujaInforme(hoja, peticion, d, t, dpto);
    if (!st.ok()) {
        hoja.killDoc();
        return st;
    }
    return FinDocumento(hoja);
}

} // namespace kuz::closing
