#include "charging/LectorSerieSalas.h"

#include "platform/serial/EventoPuerto.h"
#include "terminal/AvisoPrueba.h"
#include "terminal/TerminalParams.h"

namespace kuz::charging {

namespace {

bool esTipo(const QString &tipo, const char *nombre)
{
    return tipo.compare(QLatin1String(nombre), Qt::CaseInsensitive) == 0;
}

// A room cut short by the frame's end, or running into its line end.
bool incompleta(const QString &habitacion, int largo)
{
    if (habitacion.size() < largo)
        return true;
    for (QChar c : habitacion)
        if (c.category() == QChar::Other_Control)
            return true;
    return false;
}

} // namespace

LecturaSerieSala AtiendeTramaSala(
    int evento, const QByteArray &trama, hotel::ConfigLectorTarjetas &config)
{
    LecturaSerieSala l;
    // One character per byte, whatever the reader's code page.
    const QString texto = QString::fromLatin1(trama);
    terminal::AvisoPrueba(texto);
    if (evento != platform::EventoPuerto::Recepcion) {
        // What was read with an error goes with it.
        if (trama.isEmpty())
            l.error = platform::TextoEventoPuerto(evento);
        return l;
    }
    terminal::AvisoPrueba(texto);
    l.habitacion = QString();
    const QString tipo = terminal::Param.lTarjetaSaltoTrama.trimmed();
    if (terminal::Param.lTarjetaSalto.trimmed() != QLatin1String("1")
        || (!esTipo(tipo, "SALTO") && !esTipo(tipo, "DRAVIK")))
        return l;
    if (esTipo(tipo, "DRAVIK"))
        terminal::AvisoPrueba(QStringLiteral("DRAVIK"));
    // Every card reads the settings again; a row that cannot be read keeps the last ones.
    if (const platform::Status st = hotel::CargaConfigLectorTarjetas(tipo, config); !st.ok())
        qWarning("Lector de tarjetas de habitación: %s", qUtf8Printable(st.error()));
    const QString habitacion = hotel::HabitacionDeTramaSerie(texto, tipo, config);
    if (incompleta(habitacion, config.longHab)) {
        QString leido = habitacion;
        leido.removeIf([](QChar c) { return c.category() == QChar::Other_Control; });
        l.habitacion.reset();
        l.aviso = QStringLiteral("La tarjeta leída no trae una habitación completa: se esperaban "
                                 "%1 caracteres y llegó «%2».")
                      .arg(config.longHab)
                      .arg(leido);
        return l;
    }
    l.habitacion = habitacion;
    return l;
}

} // namespace kuz::charging
