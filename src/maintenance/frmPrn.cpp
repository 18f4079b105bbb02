/*
 * Edits one printer profile, the Impresoras row keyed by nDpto and cImpresora. The first
 * activation looks it up, offers to insert a generic one if there is none, and fills the fields
 * through cargaFila. m_leidos keeps every non-key column as read, with or without a field, so that
 * saving can write the whole row; m_perfil keeps the row and its key for the change watch. Copying
 * from another printer replaces m_leidos and the fields but stores nothing until bAceptar_Click,
 * whereas deleting and inserting the generic profile reach the database at once.
 */
#include "maintenance/frmPrn.h"

#include "common/Avisos.h"
#include "data/catalogo/RegistroEliminado.h"
#include "dialogs/DialogosNombre.h"
#include "dialogs/frmNum.h"
#include "dialogs/frmTeclado.h"
#include "maintenance/VentanaMantenimiento.h"
#include "platform/forms/Forms.h"
#include "platform/forms/Modal.h"
#include "terminal/Globals.h"

#include <QEvent>
#include <QSqlField>
#include <QSqlRecord>
#include <QStringList>

#include <algorithm>
#include <cmath>
#include <limits>

namespace kuz::maintenance {

using namespace platform;

namespace {

const QString kSinIcono = QStringLiteral("Falso");

// Every column of a profile after its key, in the table's order: what a copy carries over and
// Accept writes.
const QStringList kColumnasPerfil = { QStringLiteral("Copias"), QStringLiteral("Inicializar"),
    QStringLiteral("Lineas"), QStringLiteral("Tamaño"), QStringLiteral("Apertura"),
    QStringLiteral("Corte"), QStringLiteral("Cabecera1"), QStringLiteral("Cabecera2"),
    QStringLiteral("Cabecera3"), QStringLiteral("Cabecera4"), QStringLiteral("Cabecera5"),
    QStringLiteral("Peticion_Slip"), QStringLiteral("Negrilla_ON"), QStringLiteral("Negrilla_OFF"),
    QStringLiteral("Doble_Ancho_ON"), QStringLiteral("Doble_Ancho_OFF"),
    QStringLiteral("Doble_Alto_ON"), QStringLiteral("Doble_Alto_OFF"),
    QStringLiteral("TextoGracias"), QStringLiteral("Logo"), QStringLiteral("LogoPieTicket") };

// The statement the database refused last, as the person is told it.
QString avisoBd()
{
    // Reads the connection's last error, so it has to be called before another statement runs on
    // that connection.
    return terminal::ConexionBD().lastError().userMessage();
}

// A number as typed: a decimal comma or point, blanks around.
std::optional<double> numerico(const QString &texto)
{
    QString t = texto.trimmed();
    t.replace(u',', u'.');
    bool ok = false;
    const double v = t.toDouble(&ok);
    return ok && std::isfinite(v) ? std::optional<double>(v) : std::nullopt;
}

} // namespace

frmPrn::frmPrn()
    : Form(QStringLiteral("frmPrn"))
    , m_lista(terminal::ConexionBD())
{
    setWindowTitle(QStringLiteral("Configuración de la Impresora"));
    setSizeTwips(11160, 8280);

    fFicha = new QGroupBox(this);
    fFicha->setObjectName(QStringLiteral("fFicha"));
    placeTwips(fFicha, 120, 60, 10920, 7080);

    auto titulo = [this](const QString &texto, int left, int top, int width) {
        // Numbered by how many titles exist already, so the first is Label1(0) and the names
        // follow the order of the calls below.
        auto *l = new Label(QStringLiteral("Label1(%1)").arg(Label1.size()), fFicha);
        l->setCaption(texto);
        placeTwips(l, left, top, width, 300);
        connect(l, &Label::clicked, this, [this] { abreTeclado(txtCopias); });
        Label1.push_back(l);
        return l;
    };
    // Each field made here is a direct child of fFicha and has the window as event filter.
    // eventFilter relies on both to open a keyboard when the field is pressed.
    auto campo = [this](const QString &nombre, int left, int top, int width) {
        auto *t = new TextField(nombre, fFicha);
        placeTwips(t, left, top, width, 360);
        t->installEventFilter(this);
        return t;
    };

    auto *lImp = new Label(QStringLiteral("lImpresora"), fFicha);
    lImp->setCaption(QStringLiteral("Impresora:"));
    placeTwips(lImp, 120, 240, 1080, 300);
    lblImp = new Label(QStringLiteral("lblImp"), fFicha);
    lblImp->setFrameShape(QFrame::Panel);
    lblImp->setFrameShadow(QFrame::Sunken);
    placeTwips(lblImp, 1260, 200, 9480, 360);

    // Left column: the sequences; right column: the headers, the size and the closing text.
    const int izq = 120, anchoIzq = 5160, der = 5520, anchoDer = 5280;
    int top = 720;
    // Each call places a title with its field 300 below and moves top down by 660. The ninth row
    // starts at 720 + 8 * 660 = 6000 and its field ends at 6660, inside the frame's 7080.
    auto fila = [&](const QString &texto, const QString &nombre) {
        titulo(texto, izq, top, anchoIzq);
        auto *t = campo(nombre, izq, top + 300, anchoIzq);
        top += 660;
        return t;
    };
    txtIni = fila(QStringLiteral("Inicializar Impresora"), QStringLiteral("txtIni"));
    txtCorte = fila(QStringLiteral("Corte del Papel"), QStringLiteral("txtCorte"));
    txtSlip = fila(QStringLiteral("Petición Slip"), QStringLiteral("txtSlip"));
    txtNegON = fila(QStringLiteral("Activar Negrilla"), QStringLiteral("txtNegON"));
    txtDAnON = fila(QStringLiteral("Activar Doble Ancho"), QStringLiteral("txtDAnON"));
    txtDAnOFF = fila(QStringLiteral("Desactivar Doble Ancho"), QStringLiteral("txtDAnOFF"));
    txtDAlON = fila(QStringLiteral("Activar Doble Alto"), QStringLiteral("txtDAlON"));
    txtDAlOFF = fila(QStringLiteral("Desactivar Doble Alto"), QStringLiteral("txtDAlOFF"));
    txtlogo = fila(QStringLiteral("Secuencia Logo"), QStringLiteral("txtlogo"));

    // top starts again for the right column; fila is not used from here on because the rows differ
    // in height.
    top = 720;
    titulo(QStringLiteral("Tamaño de letra"), der, top, anchoDer);
    txtTamaño = campo(QStringLiteral("txtTamaño"), der, top + 300, anchoDer);
    top += 720;
    titulo(QStringLiteral("Cabecera"), der, top, anchoDer);
    top += 300;
    // The fields are named and indexed from 0, while the captions and the columns Cabecera1 to
    // Cabecera5 count from 1.
    for (int i = 0; i < 5; ++i) {
        titulo(QString::number(i + 1), der, top + 30, 300);
        txtCabe[size_t(i)]
            = campo(QStringLiteral("txtCabe(%1)").arg(i), der + 360, top, anchoDer - 360);
        top += 420;
    }
    top += 60;
    const Label *lLineas = titulo(QStringLiteral("Líneas"), der, top, 1200);
    txtLíneas = campo(QStringLiteral("txtLíneas"), der + 1260, top - 30, 900);
    const Label *lCopias = titulo(QStringLiteral("Copias"), der + 2400, top, 1200);
    txtCopias = campo(QStringLiteral("txtCopias"), der + 3660, top - 30, 900);
    top += 540;
    titulo(QStringLiteral("Gracias x su Visita:"), der, top, anchoDer);
    txtGracias = campo(QStringLiteral("txtGracias"), der, top + 300, anchoDer);

    // The defined printers, over the lower right of the fields.
    fImpresoras = new QGroupBox(QStringLiteral("Impresoras definidas"), fFicha);
    fImpresoras->setObjectName(QStringLiteral("fImpresoras"));
    // It covers the fields it lies over.
    fImpresoras->setAutoFillBackground(true);
    // Starts at the same left and top as the right column and has its width, so while it is shown
    // it hides those fields and leaves the left column in view.
    placeTwips(fImpresoras, der, 720, anchoDer, 6120);
    grdImpresoras = new BoundGrid(QStringLiteral("grdImpresoras"), m_lista, fImpresoras);
    placeTwips(grdImpresoras, 120, 300, anchoDer - 240, 4800);
    grdImpresoras->addColumn(QStringLiteral("Departamento"), QStringLiteral("IdCodigoImpresora"),
        twips(1500), Qt::AlignRight | Qt::AlignVCenter);
    grdImpresoras->addColumn(QStringLiteral("Impresora"), QStringLiteral("Impresora"), twips(3300));
    Command1 = new TouchButton(QStringLiteral("Command1"), QStringLiteral("Aceptar"), fImpresoras);
    Command1->setToolTip(QStringLiteral("Aceptar"));
    placeTwips(Command1, 120, 5220, 2400, 720);
    Command2 = new TouchButton(QStringLiteral("Command2"), QStringLiteral("Cancelar"), fImpresoras);
    Command2->setToolTip(QStringLiteral("Cancelar"));
    placeTwips(Command2, 2640, 5220, 2400, 720);
    // Stays hidden until bCopiar_Click shows it. Cancelling only hides it again, with no value
    // read or changed.
    fImpresoras->hide();
    connect(Command1, &TouchButton::activated, this, [this] { Command1_Click(); });
    connect(Command2, &TouchButton::activated, fImpresoras, &QWidget::hide);

    auto boton = [this](const QString &nombre, const QString &texto, int left) {
        auto *b = new TouchButton(nombre, texto, this);
        b->setToolTip(texto);
        placeTwips(b, left, 7260, 2040, 840);
        return b;
    };
    bAceptar = boton(QStringLiteral("bAceptar"), QStringLiteral("Aceptar"), 120);
    bCancelar = boton(QStringLiteral("bCancelar"), QStringLiteral("Cancelar"), 2280);
    bEliminar = boton(QStringLiteral("bEliminar"), QStringLiteral("Eliminar Definición"), 4440);
    bCopiar = boton(QStringLiteral("bCopiar"), QStringLiteral("Copiar definición"), 6600);
    bCerrar = boton(QStringLiteral("bCerrar"), QStringLiteral("Cerrar"), 8760);
    connect(bAceptar, &TouchButton::activated, this, [this] { bAceptar_Click(); });
    // Nothing is written before Accept: both leave the edits behind.
    connect(bCancelar, &TouchButton::activated, this, &QDialog::reject);
    connect(bCerrar, &TouchButton::activated, this, &QDialog::reject);
    connect(bEliminar, &TouchButton::activated, this, [this] { bEliminar_Click(); });
    connect(bCopiar, &TouchButton::activated, this, [this] { bCopiar_Click(); });

    // The pairs of field and column are used twice: to limit what can be typed to what the columns
    // hold, and to find the field of each watched column. campos() returns the pointers
    // themselves, so all fields must exist by now.
    std::vector<std::pair<QWidget *, QString>> columnas;
    for (const Campo &c : campos())
        columnas.emplace_back(c.campo, QString::fromUtf8(c.columna));
    VentanaMantenimiento::limitaAColumnas(QStringLiteral("Impresoras"), columnas);
    std::vector<CampoFicha> vigilados;
    // Every column is watched, not only those on screen. One with a field is compared through it;
    // the others, Apertura, Negrilla_OFF and LogoPieTicket, are read from m_leidos, where copying
    // a profile can change them.
    for (const QString &c : kColumnasPerfil) {
        const auto caja = std::find_if(
            columnas.begin(), columnas.end(), [&c](const auto &par) { return par.second == c; });
        if (caja != columnas.end())
            vigilados.push_back(VentanaMantenimiento::campo(caja->first, c, c));
        else
            vigilados.push_back({ c, c, [this, c] { return m_leidos.value(c); } });
    }
    // There is no mode label because this window has no browsing state: it is used here for the
    // change watch, the save and the keyboard.
    m_ficha = new VentanaMantenimiento(this, nullptr);
    // The row is given as a function because m_perfil is still empty at this point; cargaPerfil
    // fills it once the profile has been read.
    m_ficha->vigilaCambios(
        QStringLiteral("Impresoras"),
        { QStringLiteral("IdCodigoImpresora"), QStringLiteral("Impresora") },
        [this] { return m_perfil; }, std::move(vigilados));
    // Both are SMALLINT: lines feed paper, copies are printed at least once.
    txtLíneas->setRango(0, std::numeric_limits<qint16>::max(),
        [lLineas] { return VentanaMantenimiento::rotuloDe(lLineas); });
    txtCopias->setRango(1, 99, [lCopias] { return VentanaMantenimiento::rotuloDe(lCopias); });
}

// The one table that ties fields to columns; loading, saving, length limits and the watch all go
// through it. A new field has to be added here, and its column to kColumnasPerfil, or it would not
// be loaded and saved.
std::vector<frmPrn::Campo> frmPrn::campos() const
{
    return { { "Inicializar", txtIni }, { "Tamaño", txtTamaño }, { "Corte", txtCorte },
        { "Cabecera1", txtCabe[0] }, { "Cabecera2", txtCabe[1] }, { "Cabecera3", txtCabe[2] },
        { "Cabecera4", txtCabe[3] }, { "Cabecera5", txtCabe[4] }, { "Peticion_Slip", txtSlip },
        { "Negrilla_ON", txtNegON }, { "Doble_Ancho_ON", txtDAnON },
        { "Doble_Ancho_OFF", txtDAnOFF }, { "Doble_Alto_ON", txtDAlON },
        { "Doble_Alto_OFF", txtDAlOFF }, { "Lineas", txtLíneas }, { "Copias", txtCopias },
        { "Logo", txtlogo }, { "TextoGracias", txtGracias } };
}

void frmPrn::registra()
{
    // Makes the window available under its name; a new one is built each time the factory is
    // called, so no state is carried between uses.
    dialogs::RegistraDialogo(QStringLiteral("frmPrn"), [] { return std::make_unique<frmPrn>(); });
}

void frmPrn::onLoad()
{
    // nDpto and cImpresora must be set by now: they are shown here and used as the key of the
    // lookup that follows on activation.
    setWindowTitle(QStringLiteral("Configuración de la Impresora (Departamento: %1)").arg(nDpto));
    lblImp->setCaption(cImpresora);
    // A profile whose department is gone is not offered.
    m_lista.setSource(QStringLiteral(
        "SELECT Impresoras.IdCodigoImpresora, Departamentos.Descripcion, Impresoras.Impresora "
        "FROM Departamentos INNER JOIN Impresoras ON Departamentos.IdDepartamento = "
        "Impresoras.IdCodigoImpresora ORDER BY Impresoras.IdCodigoImpresora, "
        "Impresoras.Impresora"));
    // Leaves the lookup to the first activation, since it may ask a question or show an error.
    lCarga = true;
}

void frmPrn::onActivate()
{
    if (!lCarga)
        return;
    // Cleared before the lookup, because its message boxes can activate this window again when
    // they close and would otherwise start a second one.
    lCarga = false;
    buscaPerfil();
}

void frmPrn::falloBd(const QString &error)
{
    common::MuestraAviso(error, QStringLiteral("Error"), kSinIcono);
}

// m_cargado and the enabled state change together, so whatever needs a profile is usable only
// while one is loaded. bCancelar and bCerrar are not touched and always offer a way out.
void frmPrn::habilita(bool cargado)
{
    m_cargado = cargado;
    fFicha->setEnabled(cargado);
    bAceptar->setEnabled(cargado);
    bEliminar->setEnabled(cargado);
    bCopiar->setEnabled(cargado);
}

// Fills m_leidos and the fields but leaves m_perfil alone. That lets Command1_Click use it to
// bring in another printer's values without changing which row is being edited.
bool frmPrn::cargaFila(const QSqlRecord &fila)
{
    m_leidos.clear();
    // An invalid value is what the db layer binds as Null.
    for (const QString &c : kColumnasPerfil)
        m_leidos.insert(c, fila.isNull(c) ? QVariant() : fila.value(c));
    // A Null shows as an empty field. m_leidos still knows that it was Null, which bAceptar_Click
    // uses to tell it from an emptied text.
    for (const Campo &c : campos())
        c.campo->setText(m_leidos.value(QString::fromUtf8(c.columna)).toString());
    return true;
}

void frmPrn::buscaPerfil()
{
    Db &db = terminal::ConexionBD();
    const QString sql = QStringLiteral("SELECT %1 FROM Impresoras WHERE IdCodigoImpresora = ? AND "
                                       "Impresora = ?")
                            .arg(kColumnasPerfil.join(QStringLiteral(", ")));
    auto fila = db.first(sql, { nDpto, cImpresora });
    // A failed query and a missing row are kept apart: only a missing row leads to the offer of a
    // generic profile, so a read error never ends in an insert.
    if (!fila.ok()) {
        habilita(false);
        return falloBd(avisoBd());
    }
    if (fila->has_value()) {
        cargaPerfil(**fila);
        return;
    }
    // Disabled before the question, so declining it, or a failed insert, leaves a window that can
    // only be closed.
    habilita(false);
    if (common::PreguntaMensaje(QStringLiteral("No existe definición para la Impresora "
                                               "seleccionada, ¿Desea cargar una genérica..."),
            32, QStringLiteral("Impresora no definida"))
        == 0)
        return;
    // Stored as the texts the printing services evaluate.
    auto r = db.exec(
        QStringLiteral("INSERT INTO Impresoras (IdCodigoImpresora, Impresora, Inicializar, Tamaño, "
                       "Corte, Cabecera1, Cabecera2, Cabecera3, Cabecera4, Peticion_Slip, "
                       "Negrilla_ON, Negrilla_OFF, Doble_Ancho_ON, Doble_Ancho_OFF, Doble_Alto_ON, "
                       "Doble_Alto_OFF, Lineas, Copias, Logo, TextoGracias) VALUES (?, ?, ?, ?, ?, "
                       "?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
        { nDpto, cImpresora, QString(), QStringLiteral("Chr(27) + \"!\" + Chr(~)"),
            QStringLiteral("Chr(27) + \"@\" + Chr(27) + \"i\""),
            QStringLiteral("Chr(27) + \"!\" + Chr(57) + \"       HOTEL \""),
            QStringLiteral("Chr(27) + \"!\" + Chr(57) + \"      KALVIAN      \""),
            QStringLiteral("Chr(27) + \"!\" + Chr(40) + \"      - BAR -\""),
            QStringLiteral("Chr(27) + \"!\" + Chr(1)"), QString(), QString(), QString(), QString(),
            QString(), QString(), QString(), 0, 1, QString(), txtGracias->text() });
    // Columns not named in the insert, Apertura, Cabecera5 and LogoPieTicket, get whatever the
    // table gives them by default.
    if (!r.ok())
        return falloBd(avisoBd());
    // Read back instead of reusing the values just sent, so that m_leidos also holds the columns
    // the database filled in.
    fila = db.first(sql, { nDpto, cImpresora });
    if (!fila.ok() || !fila->has_value())
        return falloBd(fila.ok() ? QStringLiteral("Error en la base de datos.") : avisoBd());
    cargaPerfil(**fila);
}

// The row as stored becomes the starting point of the edit. The query leaves out the two key
// columns, so they are appended here, because the change watch identifies the row by them.
void frmPrn::cargaPerfil(const QSqlRecord &fila)
{
    cargaFila(fila);
    habilita(true);
    m_perfil = fila;
    m_perfil.append(QSqlField(QStringLiteral("IdCodigoImpresora"), QMetaType(QMetaType::Int)));
    m_perfil.setValue(QStringLiteral("IdCodigoImpresora"), nDpto);
    m_perfil.append(QSqlField(QStringLiteral("Impresora"), QMetaType(QMetaType::QString)));
    m_perfil.setValue(QStringLiteral("Impresora"), cImpresora);
    // Comes last, once fields, m_leidos and m_perfil agree; started earlier, the watch could take
    // the loading itself for a change.
    m_ficha->empiezaCambio();
}

void frmPrn::bAceptar_Click()
{
    if (!m_cargado)
        return;
    struct Cifra
    {
        TextField *campo;
        const char *defecto;
        const char *mensaje;
    };
    // An empty figure takes its default, 0 lines or 1 copy, and one that is not a number stops the
    // save with the focus on it. Past this loop numerico() has a value for both fields.
    for (const Cifra &c : { Cifra { txtLíneas, "0", "El número de líneas ha de ser numérico..." },
             Cifra { txtCopias, "1", "El número de copias ha de ser numérico..." } }) {
        if (c.campo->text().trimmed().isEmpty()) {
            c.campo->setText(QString::fromLatin1(c.defecto));
        } else if (!numerico(c.campo->text())) {
            common::MuestraAviso(QString::fromUtf8(c.mensaje), QStringLiteral("Error"), kSinIcono);
            c.campo->setFocus();
            return;
        }
    }
    // Runs after the defaults are in place, so an emptied copies field is checked as 1 and not as
    // a blank.
    if (!VentanaMantenimiento::compruebaRangos(this))
        return;
    // Starts from every column as read, so those without a field are written back with their
    // loaded or copied values.
    QVariantMap valores = m_leidos;
    for (const Campo &c : campos()) {
        const QString columna = QString::fromUtf8(c.columna);
        const QVariant antes = m_leidos.value(columna);
        // The two figures go in as integers, not as text. nearbyint rounds, so 2.6 becomes 3;
        // dereferencing the optional relies on the loop above.
        if (c.campo == txtLíneas || c.campo == txtCopias)
            valores[columna] = qint64(std::nearbyint(*numerico(c.campo->text())));
        else if (c.campo->text() != antes.toString() || !antes.isNull())
            valores[columna] = c.campo->text();
    }
    QStringList asignaciones;
    QVariantList params;
    // Assignments and parameters are added in the same pass so that their order matches; the two
    // key values go last, for the WHERE clause.
    for (const QString &c : kColumnasPerfil) {
        asignaciones << c + QStringLiteral(" = ?");
        params << valores.value(c);
    }
    params << nDpto << cImpresora;
    QString fallo;
    // The update runs inside guardaCambio so that the change watch goes with it. The error text is
    // taken within the lambda, before other statements can replace the connection's last error.
    const auto guardado = m_ficha->guardaCambio([&] {
        auto r = terminal::ConexionBD().exec(QStringLiteral("UPDATE Impresoras SET ")
                + asignaciones.join(QStringLiteral(", "))
                + QStringLiteral(" WHERE IdCodigoImpresora = ? AND Impresora = ?"),
            params);
        if (!r.ok())
            fallo = avisoBd();
        // The profile deleted meanwhile on another terminal: nothing is stored, the dialog stays.
        return !r.ok() ? Status::failure(fallo) : *r == 0 ? data::registroEliminado() : Status();
    });
    // No result means that there is no outcome to report, and the dialog stays open with the
    // edits.
    if (!guardado)
        return;
    // A refused statement is told first, then a deleted profile, then any other failure. Each of
    // them returns, so the window closes as accepted only when the row was stored.
    if (!fallo.isEmpty())
        return falloBd(fallo);
    if (VentanaMantenimiento::avisaRegistroEliminado(*guardado))
        return;
    if (!guardado->ok())
        return falloBd(guardado->error());
    accept();
}

void frmPrn::bEliminar_Click()
{
    if (!m_cargado)
        return;
    // An answer of 0 is the refusal and leaves the profile untouched.
    if (common::PreguntaMensaje(QStringLiteral("¿Desea eliminar la definición actual?"), 32,
            QStringLiteral("Eliminar definición"))
        == 0)
        return;
    auto r = terminal::ConexionBD().exec(
        QStringLiteral("DELETE FROM Impresoras WHERE IdCodigoImpresora = ? AND Impresora = ?"),
        { nDpto, cImpresora });
    if (!r.ok())
        return falloBd(avisoBd());
    common::MuestraAviso(
        QStringLiteral("Definición eliminada"), QStringLiteral("Aviso"), kSinIcono);
    // With its row gone there is nothing left to edit, so the window closes as accepted, and edits
    // still in the fields go with it.
    accept();
}

void frmPrn::bCopiar_Click()
{
    if (!m_cargado)
        return;
    // The list is read each time it is opened, so it includes profiles defined since the last
    // time; on a failure the panel is not shown.
    if (Status s = m_lista.refresh(); !s.ok())
        return falloBd(avisoBd());
    fImpresoras->show();
    // The panel shares its parent with the fields beneath it, so it has to be brought to the front
    // to cover them.
    fImpresoras->raise();
}

void frmPrn::Command1_Click()
{
    if (m_lista.isEmpty()) {
        common::MuestraAviso(QStringLiteral("No existen impresoras definidas..."),
            QStringLiteral("Error"), kSinIcono);
        return;
    }
    // Rows can exist without one being selected; without this test the key values for the query
    // below would come from no row.
    if (m_lista.currentRow() < 0) {
        common::MuestraAviso(QStringLiteral("No hay ningna impresora seleccionada..."),
            QStringLiteral("Error"), kSinIcono);
        return;
    }
    // The list holds only the keys and the department's name, so the full profile is read here. It
    // may have been deleted since the list was filled, and that case has its own message.
    auto fila = terminal::ConexionBD().first(
        QStringLiteral("SELECT %1 FROM Impresoras WHERE IdCodigoImpresora = ? AND Impresora = ?")
            .arg(kColumnasPerfil.join(QStringLiteral(", "))),
        { m_lista.value(QStringLiteral("IdCodigoImpresora")),
            m_lista.value(QStringLiteral("Impresora")) });
    if (!fila.ok())
        return falloBd(avisoBd());
    if (!fila->has_value())
        return falloBd(QStringLiteral("La impresora elegida ya no tiene definición"));
    // The source's values stand for every column; the row being edited keeps its own key.
    cargaFila(**fila);
    // Hidden only after a successful copy; after an error the panel stays open for another choice.
    fImpresoras->hide();
}

void frmPrn::abreTeclado(TextField *campo)
{
    // Until a profile is loaded the frame is disabled, and no keyboard opens for it.
    if (!fFicha->isEnabled())
        return;
    // The two numeric fields get the number pad, the others the text keyboard.
    if (campo == txtLíneas || campo == txtCopias) {
        auto *num = Forms::get<dialogs::frmNum>();
        // Set on the shared instance before it is shown, so that the figures are not treated as a
        // password; the pad is unloaded afterwards, so the setting does not stay behind.
        num->lPassword = false;
        Forms::llamaModal<dialogs::frmNum>(this, campo);
        Forms::unload<dialogs::frmNum>();
        return;
    }
    m_ficha->abreTeclado(campo);
}

bool frmPrn::eventFilter(QObject *watched, QEvent *event)
{
    // Only text fields directly inside fFicha are handled. The press ends here, so the field never
    // gets it, and everything else goes on to Form.
    if (event->type() == QEvent::MouseButtonPress)
        if (auto *t = qobject_cast<TextField *>(watched); t && t->parentWidget() == fFicha) {
            abreTeclado(t);
            return true;
        }
    return Form::eventFilter(watched, event);
}

} // namespace kuz::maintenance
