// What the parameters dialog shows of its three stores and how acceptance writes them back.
#include "maintenance/frmPara2.h"

#include "common/Avisos.h"
#include "common/Numeros.h"
#include "data/tira/Numeracion.h"
#include "fiscal/ticketbai/AlmacenTicketBAI.h"
#include "maintenance/VentanaMantenimiento.h"
#include "platform/core/Importe.h"
#include "platform/db/Db.h"
#include "terminal/Globals.h"
#include "terminal/ParametrosKuz.h"
#include "terminal/TerminalParams.h"

#include <QSqlRecord>

#include <limits>
#include <optional>
#include <tuple>

namespace kuz::maintenance {

using namespace platform;

namespace {

const QString kFalso = QStringLiteral("Falso");

// How a setting is shown from its column and written back from its box.
enum class Clase {
    Texto, // text; empty when Null
    Conserva, // text; a Null leaves the box as it starts
    Secuencia, // text; an empty box is stored as one blank
    Puerto, // port list; "LPT1" for an empty or Null port
    Marca, // check box, 1 or 0
    Euro, // "#0.000", 0 when Null; a number in the terminal's form
    Importe, // an amount in the terminal's form
    Numero, // a whole number in the terminal's form (the breakfast article)
    Entero, // a whole number as typed; "3" when Null (the room number's length)
    EnteroCero, // a whole number; kept when Null, an empty box is 0
    Cero, // text; an empty box is stored, and shown, as "0"
    Compactada, // text, written only over a stored value
    Cashlogy, // text, kept when Null; only with the Cashlogy drawer on
    Hacienda, // trimmed text; its first character, a digit, stored as a number
};

struct Ajuste
{
    const char *control;
    const char *columna;
    Clase clase;
    const char *rotulo; // the caption that names the box in a refusal
};

// The configuration row's settings in the order acceptance writes them.
const Ajuste kConfiguracion[] = {
    { "txtDirección", "Direccion", Clase::Texto, "Dirección:" },
    { "txtNIF", "NIF", Clase::Texto, "N.I.F." },
    { "txtFrontInput", "cFrontInput", Clase::Texto, "Consulta:" },
    { "txtFrontOutput", "cFrontOutput", Clase::Texto, "Actualización:" },
    { "txtFrontPara", "cFrontPara", Clase::Texto, "Parámetros:" },
    { "SaludoTicket(1)", "Idioma1", Clase::Conserva, "Saludo en Español :" },
    { "SaludoTicket(2)", "Idioma2", Clase::Conserva, "Saludo en Inglés :" },
    { "SaludoTicket(3)", "Idioma3", Clase::Conserva, "Saludos en Alemán :" },
    { "SaludoTicket(4)", "Idioma4", Clase::Conserva, "Saludo en Vasco :" },
    { "txtEuro", "CambioEuro", Clase::Euro, "Cambio del Euro:" },
    { "txtMP", "PreDtoMP", Clase::Importe, "Importe Dto MP" },
    { "ArtDes", "ArticuloDes", Clase::Numero, "Articulo Desay." },
    { "FamDes", "FamiliaDes", Clase::Numero, "Familia Desay." },
    { "cCajón", "Cajon", Clase::Texto, "Secuencia del Cajón:" },
    { "cPuerto", "PtoCajon", Clase::Puerto, "Puerto :" },
    { "cSecEnt", "SecInput", Clase::Secuencia, "Secuencia Entrada  Cobro:" },
    { "cPtoEnt", "PtoInput", Clase::Puerto, "Puerto :" },
    { "cSecSal", "SecOutput", Clase::Secuencia, "Secuencia Salida   Cobro:" },
    { "cPtoSal", "PtoOutput", Clase::Puerto, "Puerto :" },
    { "txtNomHotel", "NomHotel", Clase::Texto, "Nombre Hotel" },
    { "txtCompac", "Compactada", Clase::Compactada, "Fecha Compactada" },
    { "txtImagenBloq", "ImagenBloqueo", Clase::Texto, "Imagen Bloqueo :" },
    { "txtlinTicket(0)", "LinDetalleTicket0", Clase::Texto, "Linea 1 :" },
    { "txtlinTicket(1)", "LinDetalleTicket1", Clase::Texto, "Linea 2 :" },
    { "txtlinTicket(2)", "LinDetalleTicket2", Clase::Texto, "Linea 3 :" },
    { "txtlinTicket(3)", "LinDetalleTicket3", Clase::Texto, "Linea 4 :" },
    { "txtlinTicket(4)", "LinDetalleTicket4", Clase::Texto, "Linea 5 :" },
    { "txtlinTicket(5)", "LinDetalleTicket5", Clase::Texto, "Linea 6 :" },
    { "txtTarifa0", "TextoTarifa0", Clase::Texto, "Texto Tarifa 0" },
    { "txtTarifa1", "TextoTarifa1", Clase::Texto, "Texto Tarifa 1" },
    { "txtTarifa2", "TextoTarifa2", Clase::Texto, "Texto Tarifa 2" },
    { "txtTarifa3", "TextoTarifa3", Clase::Texto, "Texto Tarifa 3" },
    { "txtTarifa4", "TextoTarifa4", Clase::Texto, "Texto Tarifa 4" },
    { "txtTarifa5", "TextoTarifa5", Clase::Texto, "Texto Tarifa 5" },
    { "txtTarifa6", "TextoTarifa6", Clase::Texto, "Texto Tarifa 6" },
    { "txtTarifa7", "TextoTarifa7", Clase::Texto, "Texto Tarifa 7" },
    { "txtTarifa8", "TextoTarifa8", Clase::Texto, "Texto Tarifa 8" },
    { "txtlongHab", "LongHab", Clase::Entero, "Longitud Hab." },
    { "txtIniCarac", "ChrInicioCadena", Clase::Texto, "Inicio Carácter:" },
    { "txtFinCarac", "ChrFinCadena", Clase::Texto, "Fin Carácter:" },
    { "txtArticulosDatisa", "RutaFicheroDatisa", Clase::Conserva, "Ruta Fichero:" },
    { "txtDonativo", "TextoDonativo", Clase::Conserva, "Descripción del Donativo en el Ticket:" },
    { "txtnLineasBlanco", "nLineasBlancoImpComandas", Clase::EnteroCero, "Nº Lineas blanco" },
    { "cActivoFrontSQL", "ActivaConexionFrontSQL", Clase::Marca,
        "Activar Conexión Front Office SQL(Blanco)" },
    { "txtFamiliaMensaje", "FamiliaMensaje", Clase::Cero, "Familia :" },
    { "txtProductoMensaje", "ArticuloMensaje", Clase::Cero, "Artículo :" },
    { "txtRutaPeticionCashlogy", "RutaPeticionCashlogy", Clase::Cashlogy, "Peticiones:" },
    { "txtRutaRespuestaCashlogy", "RutaRespuestaCashlogy", Clase::Cashlogy, "Respuestas:" },
    { "txtRutaGuardadoCashlogy", "RutaGuardadoCashlogy", Clase::Cashlogy, "Salvaguarda:" },
};

// The TicketBAI row, in the order acceptance writes it (the tax authority apart).
const Ajuste kTicketBai[] = {
    { "cActivadoTBAI", "ACTIVADO", Clase::Marca, "Activado" },
    { "TBAIServer", "SERVIDOR", Clase::Texto, "Servidor Comunicación" },
    { "TBAIPuerto", "PUERTO", Clase::Texto, "Puerto Comunicación" },
    { "TBAIHacienda", "HACIENDA", Clase::Hacienda, "Hacienda Foral " },
    { "TBAIRazon", "RAZON", Clase::Texto, "Razón Social" },
    { "TBAINif", "NIF", Clase::Texto, "NIF" },
    { "TBAINombreSoftware", "NOMBRE_SOFTWARE", Clase::Texto,
        "Nombre del software de facturación TBAI" },
    { "TBAINifSoftware", "NIF_SOFTWARE", Clase::Texto, "NIF Software" },
    { "TBAIVersion", "VERSION_SOFTWARE", Clase::Texto, "Versión del software de facturación TBAI" },
    { "TBAINumSerie", "NUMERO_SERIE", Clase::Texto, "Número de serie del dispositivo" },
    { "TBAILicencia", "LICENCIA_TBAI", Clase::Texto, "Licencia TBAI" },
    { "cGrabaXML", "GRABA_XML", Clase::Marca, "Grabar XML sin firmar" },
    { "cEnviaHacienda", "ENVIA_HACIENDA", Clase::Marca, "Enviar Tickets a la Hacienda Floral" },
    { "TBAIIndiceCert", "INDEX_CERTIFICADO", Clase::Texto, "Indice Certificado" },
    { "cEnviaSerieTicketBai", "ENVIA_SERIE_FACTURA", Clase::Marca, "Enviar Serie Factura" },
    { "TBAIModo", "MODO_TEST", Clase::Marca, "Modo Pruebas" },
};

const QString kPuertoDefecto = QStringLiteral("LPT1");
const QStringList kPuertos = { QStringLiteral("LPT1"), QStringLiteral("COM1"),
    QStringLiteral("COM2"), QStringLiteral("COM3"), QStringLiteral("COM4"), QStringLiteral("COM5"),
    QStringLiteral("COM6") };

QString textoCaja(QWidget *w)
{
    if (auto *c = qobject_cast<QLineEdit *>(w))
        return c->text();
    if (auto *c = qobject_cast<QComboBox *>(w))
        return c->currentText();
    return {};
}

void ponCaja(QWidget *w, const QString &texto)
{
    if (auto *c = qobject_cast<QLineEdit *>(w))
        c->setText(texto);
    else if (auto *c = qobject_cast<QComboBox *>(w))
        c->setEditText(texto);
}

// A number written the terminal's way (decimal comma, points as grouping marks dropped); an
// empty text is 0. Nothing for a text that is no number.
std::optional<Importe> numeroTerminal(const QString &texto)
{
    QString t = texto.trimmed();
    if (t.isEmpty())
        return Importe();
    t.remove(QLatin1Char('.'));
    const auto r = Importe::fromText(t);
    if (!r.ok())
        return std::nullopt;
    return *r;
}

std::optional<qint64> entero(const QString &texto)
{
    bool ok = false;
    const qint64 v = texto.trimmed().toLongLong(&ok);
    if (!ok || v < std::numeric_limits<qint32>::min() || v > std::numeric_limits<qint32>::max())
        return std::nullopt;
    return v;
}

std::optional<qint64> enteroDe(std::optional<Importe> n)
{
    if (!n || n->units() % Importe::kEscala != 0)
        return std::nullopt;
    const qint64 v = n->units() / Importe::kEscala;
    if (v < std::numeric_limits<qint32>::min() || v > std::numeric_limits<qint32>::max())
        return std::nullopt;
    return v;
}

QString textoEntero(const QVariant &v)
{
    return v.isNull() ? QString() : QString::number(v.toLongLong());
}

// A refusal names the box; nothing of its store is written.
void rehusa(const Ajuste &a, const QString &texto)
{
    common::MuestraAviso(QStringLiteral("El valor «%1» no es válido en «%2».")
                             .arg(texto, QString::fromUtf8(a.rotulo).trimmed()),
        QStringLiteral("Error"), kFalso);
}

void avisaFallo(const QString &error, const QString &codigo)
{
    common::MuestraFallo({}, error, QStringLiteral("Error: ") + codigo);
}

struct Escritura
{
    QStringList columnas;
    QVariantList valores;
    void pon(const char *columna, const QVariant &valor)
    {
        columnas << QString::fromUtf8(columna) + QStringLiteral(" = ?");
        valores << valor;
    }
};

// The value a box writes into its column, or nothing (after the refusal) when the column
// cannot take it.
std::optional<QVariant> valorEscrito(const Ajuste &a, QWidget *caja)
{
    QString texto = textoCaja(caja);
    switch (a.clase) {
    case Clase::Marca:
        return QVariant(qobject_cast<QCheckBox *>(caja)->isChecked() ? 1 : 0);
    case Clase::Secuencia:
        return QVariant(texto.isEmpty() ? QStringLiteral(" ") : texto);
    case Clase::Cero:
        if (texto.isEmpty()) {
            texto = QStringLiteral("0");
            ponCaja(caja, texto);
        }
        return QVariant(texto);
    case Clase::Euro:
    case Clase::Importe:
    case Clase::Numero: {
        const auto n = numeroTerminal(texto);
        if (!n) {
            rehusa(a, texto);
            return std::nullopt;
        }
        if (a.clase == Clase::Euro)
            return QVariant(n->toDouble());
        if (a.clase == Clase::Importe)
            return n->toVariant();
        const auto e = enteroDe(n);
        if (!e) {
            rehusa(a, texto);
            return std::nullopt;
        }
        return QVariant(*e);
    }
    case Clase::Hacienda:
        if (texto.isEmpty() || !texto.at(0).isDigit()) {
            rehusa(a, texto);
            return std::nullopt;
        }
        return QVariant(texto.left(1).toInt());
    case Clase::Entero:
    case Clase::EnteroCero: {
        if (a.clase == Clase::EnteroCero && texto.trimmed().isEmpty())
            return QVariant(0);
        const auto e = entero(texto);
        if (!e) {
            rehusa(a, texto);
            return std::nullopt;
        }
        return QVariant(*e);
    }
    default:
        return QVariant(texto);
    }
}

// The split article: written with the configuration row, after the counters are checked.
const Ajuste kFamiliaEscote { "txtFamilia", "FamiliaEscote", Clase::Entero,
    "Artículo utilizado para la División de Mesa: Familia :" };
const Ajuste kArticuloEscote { "txtArticulo", "ArticuloEscote", Clase::Entero,
    "Artículo utilizado para la División de Mesa: Artículo :" };

// Whether two values of a setting's column are the same setting: numbers by their value, amounts
// to the ten-thousandth, texts exactly.
bool mismoValor(const Ajuste &a, const QVariant &x, const QVariant &y)
{
    if (x.isNull() || y.isNull())
        return x.isNull() == y.isNull();
    switch (a.clase) {
    case Clase::Marca:
    case Clase::Numero:
    case Clase::Entero:
    case Clase::EnteroCero:
    case Clase::Hacienda:
        return x.toLongLong() == y.toLongLong();
    case Clase::Euro:
    case Clase::Importe: {
        const auto i = Importe::fromVariant(x);
        const auto j = Importe::fromVariant(y);
        return i.ok() && j.ok() && i->units() == j->units();
    }
    default:
        return x.toString() == y.toString();
    }
}

// A value one box of a store gives, to be written over the value the dialog loaded.
struct Cambio
{
    const Ajuste *ajuste;
    QWidget *caja;
    QVariant valor;
};

} // namespace

void frmPara2::carga()
{
    for (const char *nombre : { "cPuerto", "cPtoEnt", "cPtoSal" }) {
        auto *c = findChild<QComboBox *>(QString::fromUtf8(nombre));
        c->clear();
        c->addItems(kPuertos);
        c->setEditText(kPuertoDefecto);
    }
    Db &db = terminal::ConexionBD();
    m_configuracion.reset();
    m_ticketBai.reset();
    const auto fila = db.first(QStringLiteral(
        "SELECT * FROM Configuracion WHERE ID = (SELECT MIN(ID) FROM Configuracion)"));
    if (!fila.ok()) {
        avisaFallo(fila.error(), fila.code());
    } else if (fila->has_value()) {
        m_configuracion = **fila;
        cargaConfiguracion(**fila);
        const auto tbai = db.first(QStringLiteral("SELECT * FROM TicketBai LIMIT 1"));
        if (!tbai.ok())
            avisaFallo(tbai.error(), tbai.code());
        else if (tbai->has_value()) {
            m_ticketBai = **tbai;
            cargaTicketBai(**tbai);
        }
    }
    sigueFrontSQL();
    pintaModoOffline(0);
    ProgressBar2->setValue(0);
    if (m_guarda)
        m_guarda->empiezaCambio();
}

namespace {

// Shows a configuration setting's stored value in its box.
void muestraConfiguracion(const Ajuste &a, QWidget *caja, const QVariant &v)
{
    switch (a.clase) {
    case Clase::Marca:
        qobject_cast<QCheckBox *>(caja)->setChecked(!v.isNull() && v.toInt() != 0);
        break;
    case Clase::Conserva:
        if (!v.isNull())
            ponCaja(caja, v.toString());
        break;
    case Clase::Cashlogy:
        if (terminal::Param.lActivaCajonCashlogy != 0 && !v.isNull())
            ponCaja(caja, v.toString());
        break;
    case Clase::Puerto:
        ponCaja(caja, v.isNull() || v.toString().isEmpty() ? kPuertoDefecto : v.toString());
        break;
    case Clase::Euro:
        ponCaja(caja, common::FormatoComa(v.isNull() ? 0.0 : v.toDouble(), 3));
        break;
    case Clase::Importe: {
        const auto i = Importe::fromVariant(v);
        ponCaja(caja, i.ok() ? common::ImporteLlano(*i) : QString());
        break;
    }
    case Clase::Numero:
        ponCaja(caja, textoEntero(v));
        break;
    case Clase::Entero:
        ponCaja(caja, v.isNull() ? QStringLiteral("3") : textoEntero(v));
        break;
    case Clase::EnteroCero:
        if (!v.isNull())
            ponCaja(caja, textoEntero(v));
        break;
    default:
        ponCaja(caja, v.isNull() ? QString() : v.toString());
    }
}

void muestraTicketBai(const Ajuste &a, QWidget *caja, const QVariant &v)
{
    if (a.clase == Clase::Marca)
        qobject_cast<QCheckBox *>(caja)->setChecked(!v.isNull() && v.toInt() != 0);
    else
        ponCaja(caja, v.toString().trimmed());
}

} // namespace

void frmPara2::limitaCajas()
{
    const auto limita = [this](const QString &tabla, const auto &ajustes) {
        std::vector<std::pair<QWidget *, QString>> cajas;
        for (const Ajuste &a : ajustes)
            if (QWidget *caja = findChild<QWidget *>(QString::fromUtf8(a.control)))
                cajas.emplace_back(caja, QString::fromUtf8(a.columna));
        VentanaMantenimiento::limitaAColumnas(tabla, cajas);
    };
    limita(QStringLiteral("Configuracion"), kConfiguracion);
    limita(QStringLiteral("TicketBai"), kTicketBai);
    // The terminal the parameters are copied to.
    VentanaMantenimiento::limitaAColumnas(
        QStringLiteral("Parametros_KUZ"), { { txtIDKUZnuevo, QStringLiteral("IDKuz") } });
}

void frmPara2::cargaConfiguracion(const QSqlRecord &fila)
{
    for (const Ajuste &a : kConfiguracion)
        muestraConfiguracion(a, findChild<QWidget *>(QString::fromUtf8(a.control)),
            fila.value(QString::fromUtf8(a.columna)));
    m_idConfiguracion = fila.value(QStringLiteral("ID"));
    m_tiquetCargado = fila.value(QStringLiteral("Tiquet"));
    m_albaranCargado = fila.value(QStringLiteral("Albaran"));
    txtTicket->setText(textoEntero(m_tiquetCargado));
    txtAlbaran->setText(textoEntero(m_albaranCargado));
    m_tiquetMostrado = txtTicket->text();
    m_albaranMostrado = txtAlbaran->text();
    txtFamilia->setText(textoEntero(fila.value(QStringLiteral("FamiliaEscote"))));
    txtArticulo->setText(textoEntero(fila.value(QStringLiteral("ArticuloEscote"))));
}

void frmPara2::cargaTicketBai(const QSqlRecord &fila)
{
    for (const Ajuste &a : kTicketBai)
        muestraTicketBai(a, findChild<QWidget *>(QString::fromUtf8(a.control)),
            fila.value(QString::fromUtf8(a.columna)));
    // As the process holds them from now on, also when the dialog is cancelled.
    terminal::lTBAIEnviaSerieFactura
        = fila.value(QStringLiteral("ENVIA_SERIE_FACTURA")).toInt() != 0;
}

void frmPara2::txtEuro_LostFocus()
{
    if (txtEuro->text().trimmed().isEmpty())
        return;
    if (const auto n = numeroTerminal(txtEuro->text()))
        txtEuro->setText(common::FormatoComa(n->toDouble(), 3));
}

void frmPara2::bAceptar_Click()
{
    if (graba())
        accept();
}

namespace {

// Writes the settings whose box gives something else than the value loaded; the guard has
// checked the row and puts back what another terminal stored in the rest.
platform::Status escribeEditados(Db &db, const QString &update, const QString &donde,
    const QVariantList &clave, const QSqlRecord &cargada, const std::vector<Cambio> &cambios)
{
    QStringList columnas;
    QVariantList valores;
    for (const Cambio &c : cambios) {
        const QString columna = QString::fromUtf8(c.ajuste->columna);
        if (mismoValor(*c.ajuste, c.valor, cargada.value(columna)))
            continue;
        columnas << columna + QStringLiteral(" = ?");
        valores << c.valor;
    }
    if (columnas.isEmpty())
        return {};
    const auto r = db.exec(update + columnas.join(QStringLiteral(", ")) + donde, valores + clave);
    if (!r.ok())
        return platform::Status::failure(r.error(), r.code());
    return {};
}

// A setting's name in the guard's notice: its caption without the closing colon.
QString nombreAjuste(const Ajuste &a)
{
    QString nombre = QString::fromUtf8(a.rotulo).trimmed();
    if (nombre.endsWith(u':'))
        nombre.chop(1);
    return nombre.trimmed();
}

// Every box of a store as it would be written, in the store's order; false after the refusal of
// the first box its column cannot take.
bool valoresDe(
    const QObject &dialogo, bool ticketBai, const QSqlRecord &cargada, std::vector<Cambio> &cambios)
{
    const auto pon = [&](const Ajuste &a) {
        QWidget *caja = dialogo.findChild<QWidget *>(QString::fromUtf8(a.control));
        const auto v = valorEscrito(a, caja);
        if (!v)
            return false;
        cambios.push_back({ &a, caja, *v });
        return true;
    };
    if (ticketBai) {
        for (const Ajuste &a : kTicketBai)
            if (!pon(a))
                return false;
        return true;
    }
    for (const Ajuste &a : kConfiguracion) {
        if (a.clase == Clase::Compactada && cargada.value(QString::fromUtf8(a.columna)).isNull())
            continue;
        if (a.clase == Clase::Cashlogy && terminal::Param.lActivaCajonCashlogy == 0)
            continue;
        if (!pon(a))
            return false;
    }
    return true;
}

} // namespace

// The counters' boxes, edited: a whole number above every number already issued.
bool frmPara2::compruebaContadores()
{
    const Ajuste tiquet { "txtTicket", "Tiquet", Clase::Entero, "Nº Ticket" };
    const Ajuste albaran { "txtAlbaran", "Albaran", Clase::Entero, "Nº Albaran" };
    for (const Ajuste *a : { &tiquet, &albaran }) {
        auto *caja = findChild<TextField *>(QString::fromUtf8(a->control));
        const QString &mostrado = a == &tiquet ? m_tiquetMostrado : m_albaranMostrado;
        if (caja->text() == mostrado || (a == &albaran && caja->text().isEmpty()))
            continue;
        const auto n = entero(caja->text());
        if (!n) {
            rehusa(*a, caja->text());
            return false;
        }
        // The one configuration counter numbers every department.
        const Status st = data::CompruebaContadorManual(
            terminal::ConexionBD(), std::nullopt, a == &albaran, *n);
        if (!st.ok()) {
            common::MuestraFallo({}, st.error(), QStringLiteral("Error"));
            return false;
        }
    }
    return true;
}

bool frmPara2::graba()
{
    // Every box is checked before anything is written.
    std::vector<Cambio> tbai, config;
    if (m_ticketBai && !valoresDe(*this, true, *m_ticketBai, tbai))
        return false;
    if (m_configuracion
        && (!valoresDe(*this, false, *m_configuracion, config) || !compruebaContadores()))
        return false;
    if (txtFamilia->text().isEmpty() && txtArticulo->text().isEmpty()) {
        txtFamilia->setText(QStringLiteral("0"));
        txtArticulo->setText(QStringLiteral("0"));
    }
    for (const Ajuste *a : { &kFamiliaEscote, &kArticuloEscote }) {
        auto *caja = findChild<TextField *>(QString::fromUtf8(a->control));
        const auto n = entero(caja->text());
        if (!n) {
            rehusa(*a, caja->text());
            return false;
        }
        config.push_back({ a, caja, QVariant(*n) });
    }

    // Then the three stores in one transaction under the guard: another terminal's change of a
    // setting left alone here stays, one of a setting changed here too refuses the whole save
    // (told, nothing written), and a failure leaves all as they were.
    Db &db = terminal::ConexionBD();
    QList<QPair<QString, QString>> avisos;
    bool ticketBaiEscrito = false;
    const bool activado = cActivadoTBAI->isChecked();
    const auto guardado = m_guarda->guardaCambio([&]() -> Status {
        if (m_ticketBai) {
            const QString parametro = QStringLiteral("lActivadoConexionTicketBAI");
            if (const auto r = terminal::LeeParametro(parametro, terminal::cIDKuz); !r.ok())
                return Status::failureOf(r);
            if (const Status st = terminal::GrabaParametro(parametro, terminal::cIDKuz,
                    activado ? QStringLiteral("1") : QStringLiteral("0"));
                !st.ok())
                return st;
            if (const Status st = escribeEditados(
                    db, QStringLiteral("UPDATE TicketBai SET "), QString(), {}, *m_ticketBai, tbai);
                !st.ok())
                return st;
            ticketBaiEscrito = true;
        }
        if (m_configuracion) {
            if (const Status st = escribeEditados(db, QStringLiteral("UPDATE Configuracion SET "),
                    QStringLiteral(" WHERE ID = ?"), { m_idConfiguracion }, *m_configuracion,
                    config);
                !st.ok())
                return st;
            return grabaContadores();
        }
        return {};
    });
    if (!guardado)
        return false;
    if (!guardado->ok()) {
        avisaFallo(guardado->error(), guardado->code());
        return false;
    }
    // The boxes, and from them the process, take the stores as they now stand: another
    // terminal's values the save kept included.
    carga();
    bool recargado = true;
    if (ticketBaiEscrito) {
        terminal::Param.lActivadoConexionTicketBAI = activado ? 1 : 0;
        const auto texto = [this](const char *nombre) {
            return textoCaja(findChild<QWidget *>(QString::fromUtf8(nombre))).trimmed();
        };
        const auto marcada = [this](const char *nombre) {
            return findChild<QCheckBox *>(QString::fromUtf8(nombre))->isChecked();
        };
        terminal::cTBAIServidor = texto("TBAIServer");
        terminal::cTBAIPuerto = texto("TBAIPuerto");
        terminal::nTBAIHacienda = TBAIHacienda->currentText().left(1).toInt();
        terminal::cTBAIRazon = texto("TBAIRazon");
        terminal::cTBAINif = texto("TBAINif");
        terminal::cTBAINombreSoftware = texto("TBAINombreSoftware");
        terminal::cTBAIVersionSoftware = texto("TBAIVersion");
        terminal::cTBAINifSoftware = texto("TBAINifSoftware");
        terminal::cTBAILicencia = texto("TBAILicencia");
        terminal::cTBAIIndiceCertificado = texto("TBAIIndiceCert");
        terminal::lTBAIModoTest = marcada("TBAIModo");
        terminal::lTBAIEnviaSerieFactura = marcada("cEnviaSerieTicketBai");
        // The closes sign with the row as now stored (the send switch included).
        if (const Status st = fiscal::ticketbai::RecargaAjustesTBAI(); !st.ok()) {
            avisos.append({ common::TextoFallo(st.error()), QStringLiteral("Error: ") + st.code() });
            recargado = false;
        }
    }
    terminal::cDireccion
        = textoCaja(findChild<QWidget *>(QStringLiteral("txtDirección"))).trimmed();
    terminal::cNIF = textoCaja(findChild<QWidget *>(QStringLiteral("txtNIF"))).trimmed();
    terminal::cFrontInput
        = textoCaja(findChild<QWidget *>(QStringLiteral("txtFrontInput"))).trimmed();
    terminal::cFrontOutput
        = textoCaja(findChild<QWidget *>(QStringLiteral("txtFrontOutput"))).trimmed();
    terminal::cFrontPara
        = textoCaja(findChild<QWidget *>(QStringLiteral("txtFrontPara"))).trimmed();
    terminal::nCambioEuro = numeroTerminal(txtEuro->text()).value_or(Importe()).toDouble();
    terminal::cCajon = textoCaja(findChild<QWidget *>(QStringLiteral("cCajón")));
    // Told once nothing is held open.
    for (const auto &a : avisos)
        common::MuestraAviso(a.first, a.second, kFalso);
    return recargado;
}

// The single-counter numbers move while terminals sell: each is written only when its box was
// edited; the guard has refused the save where another terminal moved it meanwhile, so a number
// taken is never handed out again.
Status frmPara2::grabaContadores()
{
    Db &db = terminal::ConexionBD();
    const std::pair<TextField *, const char *> contadores[] = {
        { txtTicket, "Tiquet" },
        { txtAlbaran, "Albaran" },
    };
    for (const auto &[caja, columna] : contadores) {
        const QString &mostrado = caja == txtTicket ? m_tiquetMostrado : m_albaranMostrado;
        if (caja->text() == mostrado || caja->text().isEmpty())
            continue;
        const auto r = db.exec(QStringLiteral("UPDATE Configuracion SET %1 = ? WHERE ID = ?")
                                   .arg(QLatin1String(columna)),
            { *entero(caja->text()), m_idConfiguracion });
        if (!r.ok())
            return Status::failure(r.error(), r.code());
    }
    return {};
}

void frmPara2::vigila()
{
    m_guarda = new VentanaMantenimiento(this, nullptr);
    const auto campos = [this](const auto &ajustes) {
        std::vector<CampoFicha> c;
        for (const Ajuste &a : ajustes)
            c.push_back(
                VentanaMantenimiento::campo(findChild<QWidget *>(QString::fromUtf8(a.control)),
                    QString::fromUtf8(a.columna), nombreAjuste(a)));
        return c;
    };
    std::vector<CampoFicha> configuracion = campos(kConfiguracion);
    for (const Ajuste *a : { &kFamiliaEscote, &kArticuloEscote })
        configuracion.push_back(
            VentanaMantenimiento::campo(findChild<QWidget *>(QString::fromUtf8(a->control)),
                QString::fromUtf8(a->columna), nombreAjuste(*a)));
    // An emptied counter box is no edit of the counter.
    for (const auto &[caja, columna, rotulo] : { std::tuple { txtTicket, "Tiquet", "Nº Ticket" },
             std::tuple { txtAlbaran, "Albaran", "Nº Albaran" } }) {
        const QString *mostrado = caja == txtTicket ? &m_tiquetMostrado : &m_albaranMostrado;
        configuracion.push_back({ QString::fromUtf8(columna), QString::fromUtf8(rotulo),
            [caja, mostrado] { return caja->text().isEmpty() ? *mostrado : caja->text(); } });
    }
    m_guarda->vigilaCambios(
        QStringLiteral("Configuracion"), { QStringLiteral("ID") },
        [this] { return m_configuracion.value_or(QSqlRecord()); }, std::move(configuracion));
    // TicketBAI's one row has no key.
    m_guarda->vigilaTambien(
        QStringLiteral("TicketBai"), {}, [this] { return m_ticketBai.value_or(QSqlRecord()); },
        campos(kTicketBai));
}

} // namespace kuz::maintenance
