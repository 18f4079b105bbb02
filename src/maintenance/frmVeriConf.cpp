/*
 * Keeps the site's VERI*FACTU registration, the first row of VerifactuInit, in a card that an
 * administrator can fill or change, and uploads the certificate to the middleware. The constructor
 * builds the controls, onLoad settles the right to edit, and cargaRegistro reads the row.
 * estableceModo then enables the controls from m_modo, m_conDerecho and m_hayRegistro, so it has
 * to run after the row is read again. An edit starts in alta or modifica and ends in acepta or
 * cancelaEdicion. subeCertificado works outside an edit: while it runs, m_espera points to its
 * wait and locks the other commands, and guardaSubida then stores the outcome.
 */
#include "maintenance/frmVeriConf.h"

#include "common/Avisos.h"
#include "data/lookups/Personal.h"
#include "dialogs/frmTeclado.h"
#include "fiscal/verifactu/ApiVerifactu.h"
#include "maintenance/VentanaMantenimiento.h"
#include "platform/core/Clock.h"
#include "platform/core/Crypto.h"
#include "platform/forms/Forms.h"
#include "platform/forms/Modal.h"
#include "platform/text/Json.h"
#include "terminal/Globals.h"
#include "terminal/TerminalParams.h"

#include <QApplication>
#include <QEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QGroupBox>
#include <QPainter>
#include <QPainterPath>
#include <QScopeGuard>
#include <QSqlRecord>

#include <limits>

namespace kuz::maintenance {

using namespace platform;
namespace vf = fiscal::verifactu;

namespace {

// Shown both when the upload starts and in place of the wait's own state texts while it runs, so
// the label does not flicker between two wordings.
constexpr char kSubiendo[] = "Subiendo certificado...";
constexpr char kTituloAviso[] = "Configuración Veri*factu";

// Chooses the disc colour and the white strokes in dibuja. The colour falls through to blue for a
// value it does not test, so a new picture needs its own colour test and its own case in the
// switch.
enum class Pictograma { Aceptado, Error, Subida };

// The state pictures, drawn rather than shipped as files.
QPixmap dibuja(Pictograma p, int lado)
{
    QPixmap px(lado, lado);
    // A new QPixmap has undefined contents; without this fill the corners outside the disc would
    // show them.
    px.fill(Qt::transparent);
    QPainter g(&px);
    g.setRenderHint(QPainter::Antialiasing);
    const QRectF caja(2, 2, lado - 4, lado - 4);
    const QColor fondo = p == Pictograma::Aceptado ? QColor(46, 160, 67)
        : p == Pictograma::Error                   ? QColor(207, 34, 46)
                                                   : QColor(9, 105, 218);
    g.setPen(Qt::NoPen);
    g.setBrush(fondo);
    g.drawEllipse(caja);
    QPen trazo(Qt::white, lado / 9.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    g.setPen(trazo);
    g.setBrush(Qt::NoBrush);
    // The strokes are given as fractions of the side, so they scale with the picture: with a side
    // of 40 the tick starts at (11.2, 20.8).
    const double l = lado;
    switch (p) {
    case Pictograma::Aceptado: {
        QPainterPath v;
        v.moveTo(l * 0.28, l * 0.52);
        v.lineTo(l * 0.44, l * 0.68);
        v.lineTo(l * 0.73, l * 0.36);
        g.drawPath(v);
        break;
    }
    case Pictograma::Error:
        g.drawLine(QPointF(l * 0.33, l * 0.33), QPointF(l * 0.67, l * 0.67));
        g.drawLine(QPointF(l * 0.67, l * 0.33), QPointF(l * 0.33, l * 0.67));
        break;
    case Pictograma::Subida: {
        g.drawLine(QPointF(l * 0.5, l * 0.28), QPointF(l * 0.5, l * 0.66));
        QPainterPath punta;
        punta.moveTo(l * 0.33, l * 0.44);
        punta.lineTo(l * 0.5, l * 0.27);
        punta.lineTo(l * 0.67, l * 0.44);
        g.drawPath(punta);
        g.drawLine(QPointF(l * 0.3, l * 0.74), QPointF(l * 0.7, l * 0.74));
        break;
    }
    }
    return px;
}

// The expiry as the middleware writes it ("2030-05-31T10:00:00+02:00"): the wall-clock time
// before any offset, read as it stands; an invalid value when it cannot be read.
QDateTime leeCaducidad(const QString &texto)
{
    // Cuts at the plus sign only. Another suffix stays in the text but is not read, since the time
    // is taken from a fixed position: "2030-05-31T10:00:00.000Z" gives 10:00:00 as well.
    QString t = texto.section(u'+', 0, 0).trimmed();
    t.replace(u'T', u' ');
    const QDate dia = QDate::fromString(t.left(10), QStringLiteral("yyyy-MM-dd"));
    if (!dia.isValid())
        return {};
    // A date without a time is accepted and counts from the start of that day.
    if (t.size() == 10)
        return dia.startOfDay();
    // A full value needs 19 characters: ten of date, the separator (a T is already a space here)
    // and eight of time. "2030-05-31 10:00" has 16 and is refused instead of being completed with
    // seconds.
    if (t.size() < 19 || t.at(10) != u' ')
        return {};
    const QTime hora = QTime::fromString(t.mid(11, 8), QStringLiteral("HH:mm:ss"));
    // The time is tested first because QDateTime turns an invalid time on a valid date into
    // midnight: "25:00:00" would otherwise pass as a good expiry.
    return hora.isValid() ? QDateTime(dia, hora) : QDateTime();
}

} // namespace

// Builds the controls at fixed places in twips, then connects them, and sets up the change guard
// last because it is given the finished text boxes. No data is read here; that waits for onLoad.
frmVeriConf::frmVeriConf()
    : Form(QStringLiteral("frmVeriConf"))
{
    setWindowTitle(QStringLiteral("Configuración Veri*factu"));
    setWindowFlags(
        Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFont(QFont(QStringLiteral("Tahoma"), 9));
    setSizeTwips(9600, 7200);

    Frame1 = new QGroupBox(QStringLiteral("Registro en VERI*FACTU"), this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    placeTwips(Frame1, 120, 60, 9360, 5280);

    // Numbers the labels in the order rotulo is called, from Label1 for ProjectHash to Label7 for
    // the password. Moving a call renames the labels after it; the "ID:" label is made apart and
    // takes no number.
    int fila = 0;
    auto rotulo = [this, &fila](const QString &texto, int top) {
        auto *l = new QLabel(texto, Frame1);
        l->setObjectName(QStringLiteral("Label%1").arg(++fila));
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        placeTwips(l, 120, top, 1680, 375);
        return l;
    };
    // Boxes start at 1920, which leaves 120 twips after the labels, since those run from 120 to
    // 1800.
    auto caja = [this](const QString &name, int top, int width) {
        auto *t = new TextField(name, Frame1);
        placeTwips(t, 1920, top, width, 375);
        return t;
    };
    rotulo(QStringLiteral("ProjectHash"), 360);
    txtProjectHash = caja(QStringLiteral("txtProjectHash"), 360, 7200);
    rotulo(QStringLiteral("PropertyHash"), 810);
    txtPropertyHash = caja(QStringLiteral("txtPropertyHash"), 810, 7200);
    rotulo(QStringLiteral("Company:"), 1260);
    txtCompany = caja(QStringLiteral("txtCompany"), 1260, 7200);
    rotulo(QStringLiteral("Property Name:"), 1710);
    txtPropertyName = caja(QStringLiteral("txtPropertyName"), 1710, 4800);
    auto *rotuloId = new QLabel(QStringLiteral("ID:"), Frame1);
    rotuloId->setObjectName(QStringLiteral("lRotuloPropertyID"));
    rotuloId->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    placeTwips(rotuloId, 6780, 1710, 600, 375);
    lPropertyID = new Label(QStringLiteral("lPropertyID"), Frame1);
    lPropertyID->setFrameShape(QFrame::Panel);
    lPropertyID->setFrameShadow(QFrame::Sunken);
    placeTwips(lPropertyID, 7440, 1710, 1680, 375);
    // Takes the same rectangle as lPropertyID. estableceModo shows one and hides the other, so the
    // two must be moved or resized together.
    txtPropertyID = new TextField(QStringLiteral("txtPropertyID"), Frame1);
    placeTwips(txtPropertyID, 7440, 1710, 1680, 375);
    txtPropertyID->hide();
    rotulo(QStringLiteral("CIF:"), 2160);
    txtPropertyCif = caja(QStringLiteral("txtPropertyCif"), 2160, 2400);
    rotulo(QStringLiteral("Certificado:"), 2610);
    txtCertificado = caja(QStringLiteral("txtCertificado"), 2610, 6600);
    btnBuscar = new TouchButton(QStringLiteral("btnBuscar"), QStringLiteral("..."), Frame1);
    placeTwips(btnBuscar, 8580, 2580, 540, 435);
    rotulo(QStringLiteral("Contraseña:"), 3060);
    txtpassword = caja(QStringLiteral("txtpassword"), 3060, 3600);
    txtpassword->setEchoMode(QLineEdit::Password);
    // Qt reads this number as a character code: 42 is the asterisk.
    txtpassword->setStyleSheet(QStringLiteral("lineedit-password-character: 42;"));
    txtpassword->installEventFilter(this);
    lValido = new Label(QStringLiteral("lValido"), Frame1);
    lValido->setCaption(QStringLiteral("Valido hasta:"));
    lValido->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    placeTwips(lValido, 5640, 3060, 1500, 375);
    txtValido = new TextField(QStringLiteral("txtValido"), Frame1);
    txtValido->setReadOnly(true);
    placeTwips(txtValido, 7200, 3060, 1920, 375);
    // Ties the boxes to their columns by name. txtPropertyID is not among them; its range is
    // tested in acepta.
    VentanaMantenimiento::limitaAColumnas(QStringLiteral("VerifactuInit"),
        { { txtProjectHash, QStringLiteral("ProjectHash") },
            { txtPropertyHash, QStringLiteral("PropertyHash") },
            { txtCompany, QStringLiteral("CompanyName") },
            { txtPropertyName, QStringLiteral("PropertyName") },
            { txtPropertyCif, QStringLiteral("PropertyCIF") },
            { txtCertificado, QStringLiteral("PropertyCertificate") } });

    // The pictures are drawn at the size of the 600 by 600 twips given to the labels below.
    const int lado = twips(600);
    CertStatus = new Label(QStringLiteral("CertStatus"), Frame1);
    CertStatus->setPixmap(dibuja(Pictograma::Aceptado, lado));
    CertStatus->setToolTip(QStringLiteral("Certificado aceptado"));
    placeTwips(CertStatus, 1920, 3600, 600, 600);
    CertError = new Label(QStringLiteral("CertError"), Frame1);
    CertError->setPixmap(dibuja(Pictograma::Error, lado));
    CertError->setToolTip(QStringLiteral("Error al subir certificado"));
    placeTwips(CertError, 2640, 3600, 600, 600);
    CertUpload = new TouchButton(
        QStringLiteral("CertUpload"), QStringLiteral("Subir certificado"), Frame1);
    CertUpload->setIcon(QIcon(dibuja(Pictograma::Subida, lado)));
    CertUpload->setIconSize(QSize(lado - 8, lado - 8));
    CertUpload->setToolTip(QStringLiteral("Subir el certificado a VERI*FACTU"));
    placeTwips(CertUpload, 3360, 3600, 2640, 600);
    // On opening, a missing row or a null state changes nothing here, so the upload button is then
    // the one of the three that shows.
    CertStatus->hide();
    CertError->hide();

    lblStatus = new Label(QStringLiteral("lblStatus"), Frame1);
    lblStatus->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    lblStatus->setWordWrap(true);
    QFont negrita = font();
    negrita.setBold(true);
    lblStatus->setFont(negrita);
    placeTwips(lblStatus, 1920, 4380, 7200, 720);
    lblStatus->hide();

    Frame2 = new QGroupBox(QStringLiteral("Acciones"), this);
    Frame2->setObjectName(QStringLiteral("Frame2"));
    placeTwips(Frame2, 120, 5460, 9360, 1620);
    // The table gives the order on screen, and the loop fills the members through their addresses.
    // The object name is "b" plus the caption, so changing a caption also changes the name.
    const std::pair<TouchButton **, const char *> botones[] = {
        { &bModificar, "Modificar" },
        { &bAlta, "Alta" },
        { &bEliminar, "Eliminar" },
        { &bAceptar, "Aceptar" },
        { &bCancelar, "Cancelar" },
        { &bCerrar, "Cerrar" },
    };
    // The step is the button's 1440 twips plus a gap of 60: the sixth button starts at 7680 and
    // ends at 9120, inside the frame's 9360.
    int izquierda = 180;
    for (const auto &[boton, texto] : botones) {
        const QString nombre = QStringLiteral("b") + QLatin1String(texto);
        *boton = new TouchButton(nombre, QString::fromUtf8(texto), Frame2);
        placeTwips(*boton, izquierda, 360, 1440, 1080);
        izquierda += 1500;
    }
    // The registration is not deleted here: the sends of the site rest on it.
    bEliminar->setEnabled(false);
    // Both m_conDerecho and m_hayRegistro are still false, so Alta and Modificar start disabled
    // until onLoad has found the real values.
    estableceModo(Modo::Consulta);

    connect(btnBuscar, &TouchButton::activated, this, &frmVeriConf::buscaCertificado);
    connect(CertUpload, &TouchButton::activated, this, &frmVeriConf::subeCertificado);
    connect(bCerrar, &TouchButton::activated, this, &QDialog::accept);
    connect(bAlta, &TouchButton::activated, this, &frmVeriConf::alta);
    connect(bModificar, &TouchButton::activated, this, &frmVeriConf::modifica);
    connect(bAceptar, &TouchButton::activated, this, &frmVeriConf::acepta);
    // The wait is tested first. No edit can be open behind it, because subeCertificado refuses to
    // start outside Consulta.
    connect(bCancelar, &TouchButton::activated, this, [this] {
        if (m_espera)
            m_espera->cancela();
        else
            cancelaEdicion();
    });
    connect(txtCertificado, &QLineEdit::textChanged, this, &frmVeriConf::certificadoCambiado);
    // The guard asks for the row through a function instead of holding a copy, so after each
    // cargaRegistro it gets the newly read row. The ID column names the key of that row.
    m_guarda = new VentanaMantenimiento(this, nullptr);
    m_guarda->vigilaCambios(QStringLiteral("VerifactuInit"), { QStringLiteral("ID") },
        FilaCargada([this] { return m_registro; }),
        { VentanaMantenimiento::campo(
              txtProjectHash, QStringLiteral("ProjectHash"), QStringLiteral("Project Hash")),
            VentanaMantenimiento::campo(
                txtPropertyHash, QStringLiteral("PropertyHash"), QStringLiteral("Property Hash")),
            VentanaMantenimiento::campo(
                txtCompany, QStringLiteral("CompanyName"), QStringLiteral("Company")),
            VentanaMantenimiento::campo(
                txtPropertyName, QStringLiteral("PropertyName"), QStringLiteral("Property Name")),
            VentanaMantenimiento::campo(
                txtPropertyCif, QStringLiteral("PropertyCIF"), QStringLiteral("CIF")),
            VentanaMantenimiento::campo(
                txtPropertyID, QStringLiteral("PropertyID"), QStringLiteral("Property ID")) });
}

// The one place where the mode changes. It also works out the enabled state of the buttons afresh
// from the flags, so calling it with the current mode is enough to refresh them after a flag has
// changed or a lock has ended.
void frmVeriConf::estableceModo(Modo m)
{
    m_modo = m;
    const bool edita = m != Modo::Consulta;
    // Still null in the constructor's own call, which comes before the guard is created.
    if (m_guarda)
        m_guarda->ponModo(m == Modo::Modificacion ? ModoMantenimiento::Modificacion
                : m == Modo::Alta                 ? ModoMantenimiento::Alta
                                                  : ModoMantenimiento::Consulta);
    for (QLineEdit *t :
        { txtProjectHash, txtPropertyHash, txtCompany, txtPropertyName, txtPropertyCif })
        t->setReadOnly(!edita);
    txtPropertyID->setVisible(edita);
    lPropertyID->setVisible(!edita);
    // The card handles a single registration: Alta needs that there is none, Modificar that there
    // is one, so the two are not enabled together. With the right and an empty table, Alta is on
    // and Modificar off.
    bAlta->setEnabled(!edita && m_conDerecho && !m_hayRegistro);
    bModificar->setEnabled(!edita && m_conDerecho && m_hayRegistro);
    bAceptar->setEnabled(edita);
    bCancelar->setEnabled(edita);
    // The certificate belongs to the registration as stored: not uploaded halfway through an
    // edit, and the window not closed on one.
    for (QWidget *w : std::initializer_list<QWidget *> {
             btnBuscar, txtCertificado, txtpassword, CertUpload, bCerrar })
        w->setEnabled(!edita);
}

void frmVeriConf::alta()
{
    // The method is public and can be called without its button, so it repeats the conditions that
    // the button's state stands for.
    if (!m_conDerecho || m_hayRegistro || m_espera)
        return;
    // Nothing is written yet: the row is inserted by acepta, and cancelling just reads the table
    // again.
    for (TextField *t : { txtProjectHash, txtPropertyHash, txtCompany, txtPropertyName,
             txtPropertyCif, txtPropertyID })
        t->clear();
    estableceModo(Modo::Alta);
    txtPropertyName->setFocus();
}

void frmVeriConf::modifica()
{
    if (!m_conDerecho || !m_hayRegistro || m_espera)
        return;
    // The registration as stored now, not as the window read it on opening.
    cargaRegistro();
    // The new reading may have failed or found the row gone. Going back to Consulta sets the
    // buttons by the new m_hayRegistro, and no edit starts on a row that is not there.
    if (!m_hayRegistro)
        return estableceModo(Modo::Consulta);
    // cargaRegistro fills the label and not this box, so the id has to be copied before the box
    // takes the label's place.
    txtPropertyID->setText(lPropertyID->caption());
    estableceModo(Modo::Modificacion);
    txtPropertyName->setFocus();
}

// Drops what was typed by reading the stored row again, then leaves the edit. The reading comes
// first because the buttons depend on m_hayRegistro. acepta also ends here when its row was not
// the one saved.
void frmVeriConf::cancelaEdicion()
{
    if (m_modo == Modo::Consulta)
        return;
    cargaRegistro();
    estableceModo(Modo::Consulta);
}

// Checks the fields, then inserts in Alta or updates under the guard in Modificacion. A field that
// fails its check leaves the edit open with the text as typed, and so does a failed insert; a
// failed update goes back to the stored row through cancelaEdicion.
void frmVeriConf::acepta()
{
    if (m_modo == Modo::Consulta)
        return;
    const auto dice = [](const QString &texto) {
        common::MuestraAviso(texto, QString::fromUtf8(kTituloAviso), QStringLiteral("Falso"));
    };
    const QString nombre = txtPropertyName->text().trimmed();
    const QString cif = txtPropertyCif->text().trimmed().toUpper();
    const QString idTexto = txtPropertyID->text().trimmed();
    bool idOk = true;
    // An empty id is allowed: it counts as 0 for the checks and is stored as NULL further down.
    // Text such as "12a" clears idOk.
    const qint64 id = idTexto.isEmpty() ? 0 : idTexto.toLongLong(&idOk);
    if (nombre.isEmpty())
        return dice(QStringLiteral("Escriba el nombre fiscal de la propiedad (Property Name)."));
    if (cif.isEmpty())
        return dice(QStringLiteral("Escriba el CIF de la propiedad."));
    // The upper limit is that of int because subeCertificado reads the id back with toInt.
    // 2147483648 fits in the qint64 but is refused here; toInt would turn it into 0.
    if (!idOk || id < 0 || id > std::numeric_limits<int>::max())
        return dice(QStringLiteral("El ID de la propiedad en VERI*FACTU debe ser un número "
                                   "entero: \"%1\" no lo es.")
                        .arg(idTexto));
    // Bound by position: this order must match the column order in both the INSERT and the UPDATE
    // below.
    const QVariantList valores { txtProjectHash->text().trimmed(),
        txtPropertyHash->text().trimmed(), txtCompany->text().trimmed(), nombre, cif,
        idTexto.isEmpty() ? QVariant() : QVariant(id) };
    Result<int> r = Result<int>::failure(QString());
    if (m_modo == Modo::Alta) {
        // Only the first registration of the site: another terminal's, taken meanwhile, wins.
        QVariantList alta = valores;
        // InitDate is the first placeholder of the INSERT, so the date goes in front, making seven
        // values for seven marks.
        alta.prepend(Clock::today());
        // The test for an existing row and the insert are one statement, so there is no gap
        // between a separate check and the write.
        r = terminal::ConexionBD().exec(
            QStringLiteral("INSERT INTO VerifactuInit (InitDone, ModoTest, InitDate, ProjectHash, "
                           "PropertyHash, CompanyName, PropertyName, PropertyCIF, PropertyID) "
                           "SELECT 0, 1, ?, ?, ?, ?, ?, ?, ? WHERE NOT EXISTS (SELECT 1 FROM "
                           "VerifactuInit)"),
            alta);
        // Success with no row inserted means that the table already had one. It is not an error:
        // the card changes to the stored registration.
        if (r.ok() && *r == 0) {
            dice(QStringLiteral("Otro terminal ha dado de alta el registro de VERI*FACTU entre "
                                "tanto: se muestra el suyo."));
            cancelaEdicion();
            return;
        }
    } else {
        // Saved over the row the card was filled from, under the guard; the registration
        // belongs to the installation, so every other row then takes it as saved.
        Db &db = terminal::ConexionBD();
        // The key of the loaded row in VerifactuInit, not the property's id held by the outer
        // variable of the same name.
        const QVariant id = m_registro.value(QStringLiteral("ID"));
        // Two steps are handed over: the first writes the loaded row, the second copies its
        // columns to the other rows. The second reads what the first wrote, so they cannot change
        // places.
        const auto guardado = m_guarda->guardaCambio(
            [&] {
                const auto hecho = db.exec(
                    QStringLiteral("UPDATE VerifactuInit SET ProjectHash = ?, PropertyHash = ?, "
                                   "CompanyName = ?, PropertyName = ?, PropertyCIF = ?, "
                                   "PropertyID = ? WHERE ID = ?"),
                    valores + QVariantList { id });
                return hecho.ok() ? Status() : Status::failureOf(hecho);
            },
            [&] {
                // Builds one assignment per column, such as "CompanyName = (SELECT CompanyName
                // FROM VerifactuInit WHERE ID = ?)". A column added to the UPDATE above must be
                // added here too, or the other rows would keep their old value.
                QStringList columnas;
                for (const char *c : { "ProjectHash", "PropertyHash", "CompanyName", "PropertyName",
                         "PropertyCIF", "PropertyID" })
                    columnas << QStringLiteral("%1 = (SELECT %1 FROM VerifactuInit WHERE ID = ?)")
                                    .arg(QLatin1String(c));
                // One key for each subselect and one more for the final WHERE: six columns make
                // seven bound values.
                QVariantList ids(columnas.size(), id);
                ids << id;
                const auto hecho = db.exec(QStringLiteral("UPDATE VerifactuInit SET ")
                        + columnas.join(QStringLiteral(", ")) + QStringLiteral(" WHERE ID <> ?"),
                    ids);
                return hecho.ok() ? Status() : Status::failureOf(hecho);
            });
        // Without a status from the guard the edit stays open, with the typed text untouched.
        if (!guardado)
            return;
        if (!guardado->ok()) {
            // avisaRegistroEliminado comes first; the general message is shown when it returns
            // false. In both cases the card is then read again.
            if (!VentanaMantenimiento::avisaRegistroEliminado(*guardado))
                dice(QStringLiteral("No se ha podido guardar el registro de VERI*FACTU: ")
                    + common::TextoFallo(guardado->error()));
            cancelaEdicion();
            return;
        }
        // Lets the guarded change pass the test it shares with the insert.
        r = Result<int>(1);
    }
    if (!r.ok())
        return dice(QStringLiteral("No se ha podido guardar el registro de VERI*FACTU: ")
            + common::TextoFallo(r.error()));
    // The card is filled from the table and not left as typed: it then shows the trimmed texts and
    // the CIF in capitals, and m_registro holds the row, with its ID, that the next change needs.
    cargaRegistro();
    estableceModo(Modo::Consulta);
}

void frmVeriConf::onActivate()
{
    centreOnScreen();
}

// The right must be known before estableceModo sets the buttons. A lookup that fails counts as no
// right, and the window then just shows the registration.
void frmVeriConf::onLoad()
{
    const auto admin = data::EsAdministrador(terminal::nCamareroAutoriza, 0);
    m_conDerecho = admin.ok() && *admin;
    cargaRegistro();
    estableceModo(Modo::Consulta);
}

// Forgets the previous row before reading, so a failed query or an empty table leaves
// m_hayRegistro false and the registration boxes blank. It does not touch the mode or the buttons;
// the callers follow it with estableceModo.
void frmVeriConf::cargaRegistro()
{
    m_hayRegistro = false;
    m_registro = QSqlRecord();
    for (QLineEdit *t :
        { txtProjectHash, txtPropertyHash, txtCompany, txtPropertyName, txtPropertyCif })
        t->clear();
    lPropertyID->setCaption(QString());
    auto fila = terminal::ConexionBD().first(QStringLiteral(
        "SELECT ID, ProjectHash, PropertyHash, CompanyName, PropertyName, PropertyID, "
        "PropertyCIF, PropertyCertificate, PasswordEncrypted, CertificadoStatus, "
        "certificateExpiresAt, "
        "ModoTest, CompanyID FROM VerifactuInit ORDER BY ID LIMIT 1"));
    if (!fila.ok()) {
        common::MuestraFallo(QStringLiteral("No se ha podido leer la configuración de VERI*FACTU:"),
            fila.error(), QString::fromUtf8(kTituloAviso));
        return;
    }
    // Two levels: the query worked, but there may be no row. An empty table is the normal state of
    // a site not yet registered, so no message is shown.
    if (!*fila)
        return;
    m_hayRegistro = true;
    m_registro = **fila;
    const QSqlRecord &r = m_registro;
    // A null column leaves its box as it was, which for the registration boxes is blank after the
    // clearing above.
    const auto copia = [&r](const char *columna, QLineEdit *caja) {
        const QVariant v = r.value(QLatin1String(columna));
        if (!v.isNull())
            caja->setText(v.toString());
    };
    copia("ProjectHash", txtProjectHash);
    copia("PropertyHash", txtPropertyHash);
    copia("CompanyName", txtCompany);
    if (!r.isNull(QStringLiteral("PropertyName"))) {
        txtPropertyName->setText(r.value(QStringLiteral("PropertyName")).toString());
        const QVariant id = r.value(QStringLiteral("PropertyID"));
        lPropertyID->setCaption(id.isNull() ? QString() : id.toString());
    }
    copia("PropertyCIF", txtPropertyCif);
    copia("PropertyCertificate", txtCertificado);
    // The next search for a file starts from the stored one.
    m_rutaDialogo = txtCertificado->text();
    if (!r.isNull(QStringLiteral("PasswordEncrypted"))) {
        // The column holds the password sealed. When it cannot be opened, the user is told to type
        // it again; as long as the box is empty, subeCertificado stops before sending.
        const auto clave
            = Crypto::openSecret(r.value(QStringLiteral("PasswordEncrypted")).toString());
        if (clave) {
            txtpassword->setText(*clave);
        } else {
            lblStatus->setCaption(
                QStringLiteral("No se puede leer la contraseña guardada: escríbala de nuevo"));
            lblStatus->show();
        }
    }
    // Has to come after the certificate path is set: a changed path fires certificadoCambiado,
    // which brings back the upload button and hides the result pictures.
    muestraEstadoCertificado(r.value(QStringLiteral("CertificadoStatus")));

    const QVariant caduca = r.value(QStringLiteral("certificateExpiresAt"));
    const QDateTime d = caduca.isNull() ? QDateTime() : Db::toDateTime(caduca);
    // Comes after the state is shown, so that a missing or unreadable expiry hides the two fields
    // even for an accepted certificate. With a valid date just the text is set, and whether it
    // shows stays as the state decided.
    if (!d.isValid()) {
        lValido->hide();
        txtValido->hide();
        txtValido->clear();
    } else {
        txtValido->setText(d.date().toString(QStringLiteral("dd/MM/yyyy")));
    }
}

// Shows one of three states: 0 offers the upload, 1 is accepted and shows the expiry, 2 is a
// failed upload. guardaSubida writes the 1 and the 2. A null, a text or a number outside that
// range leaves the controls as they are.
void frmVeriConf::muestraEstadoCertificado(const QVariant &estado)
{
    if (estado.isNull())
        return;
    bool ok = false;
    const int e = estado.toInt(&ok);
    if (!ok || e < 0 || e > 2)
        return;
    CertStatus->setVisible(e == 1);
    CertError->setVisible(e == 2);
    CertUpload->setVisible(e == 0);
    lValido->setVisible(e == 1);
    txtValido->setVisible(e == 1);
}

// The stored result belongs to the previous path, so a new one offers the upload again. It runs
// for text set by code as well as typed, because it hangs on textChanged. An empty path changes
// nothing, as there is no file to send.
void frmVeriConf::certificadoCambiado()
{
    if (txtCertificado->text().isEmpty())
        return;
    CertUpload->show();
    CertError->hide();
    CertStatus->hide();
}

void frmVeriConf::buscaCertificado()
{
    QFileDialog CDBuscar(this, QString(), QFileInfo(m_rutaDialogo).absolutePath());
    CDBuscar.setObjectName(QStringLiteral("CDBuscar"));
    CDBuscar.setOption(QFileDialog::DontUseNativeDialog);
    CDBuscar.setFileMode(QFileDialog::ExistingFile);
    CDBuscar.setAcceptMode(QFileDialog::AcceptOpen);
    CDBuscar.setNameFilter(QStringLiteral("Todos los archivos (*)"));
    if (!m_rutaDialogo.isEmpty())
        CDBuscar.selectFile(m_rutaDialogo);
    if (Modal::run(CDBuscar) == QDialog::Accepted && !CDBuscar.selectedFiles().isEmpty())
        m_rutaDialogo = CDBuscar.selectedFiles().constFirst();
    // Runs after a cancel too, when m_rutaDialogo still holds the last path chosen or loaded.
    // Setting the same text fires no textChanged, so choosing the same file again leaves the
    // result pictures as they are.
    txtCertificado->setText(m_rutaDialogo);
}

// The keyboard must know its form and the box it writes to before it is run. Nothing opens during
// a wait, when the password has to stay as it is being sent.
void frmVeriConf::abreTeclado()
{
    if (m_espera)
        return;
    auto *teclado = Forms::get<dialogs::frmTeclado>();
    teclado->frm = this;
    teclado->oControl = txtpassword;
    Modal::run(*teclado);
}

// The press is consumed here, so the box does not handle it itself. On a disabled box it is
// consumed as well, but no keyboard opens.
bool frmVeriConf::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == txtpassword && event->type() == QEvent::MouseButtonPress) {
        if (txtpassword->isEnabled())
            abreTeclado();
        return true;
    }
    return Form::eventFilter(watched, event);
}

// QDialog brings Escape and the close box here, whereas bCerrar goes straight to accept; that
// button is disabled during an edit or a wait instead. During an edit, a first Escape ends the
// edit and a second one closes the window.
void frmVeriConf::reject()
{
    // The close box and Escape wait for the middleware's answer like every other command, and
    // end an edit before the window.
    if (m_espera)
        return;
    if (m_modo != Modo::Consulta)
        return cancelaEdicion();
    Form::reject();
}

// Unlocking does not restore remembered states: it sets the current mode again, which works them
// out from the flags.
void frmVeriConf::bloqueaOrdenes(bool bloquear)
{
    if (!bloquear)
        return estableceModo(m_modo);
    for (QWidget *w : std::initializer_list<QWidget *> { btnBuscar, txtCertificado, txtpassword,
             CertUpload, bCerrar, bAlta, bModificar, bAceptar })
        w->setEnabled(false);
    // estableceModo leaves this button off in Consulta, the mode in which the wait runs, so it is
    // enabled here as the way to stop it.
    bCancelar->setEnabled(true);
}

// Returns an empty text when there is no token, having told the user, except when the user's own
// cancel ended the wait. Callers just stop on an empty result and add no message.
QString frmVeriConf::token()
{
    const QString t = vf::TokenVerifactu();
    if (t.isEmpty() && !(m_espera && m_espera->cancelada()))
        Modal::msgBox(QString::fromUtf8(vf::kAvisoSinToken),
            QString::fromUtf8(vf::kTituloSinConexionAEAT), QMessageBox::Critical);
    return t;
}

// Locks the commands, checks the connection, the fields and the file, sends the certificate and
// passes a usable answer to guardaSubida. The first test keeps a second upload from starting
// inside the first, and keeps it out of an edit.
void frmVeriConf::subeCertificado()
{
    if (m_espera || m_modo != Modo::Consulta)
        return;
    // Lives on the stack while m_espera and the wait scope below refer to it. It is declared
    // before them so that it is destroyed last.
    vf::EsperaVerifactu espera;
    espera.alEstado = [this](const QString &estado) {
        lblStatus->setCaption(m_subiendo ? QString::fromUtf8(kSubiendo) : estado);
        lblStatus->show();
    };
    // What the status showed before: a request that gives no outcome leaves it so.
    const QString estadoPrevio = lblStatus->caption();
    const bool estadoVisible = lblStatus->isVisible();
    bool conResultado = false;
    m_espera = &espera;
    m_subiendo = false;
    bloqueaOrdenes(true);
    // Runs on every return below. Without it the commands would stay locked and m_espera would
    // point to a wait that is gone.
    const auto fin = qScopeGuard([&] {
        m_espera = nullptr;
        m_subiendo = false;
        bloqueaOrdenes(false);
        if (!conResultado) {
            lblStatus->setCaption(estadoPrevio);
            lblStatus->setVisible(estadoVisible);
        }
    });
    const vf::AmbitoEsperaVerifactu ambito(&espera);

    // This token is just tested, so that the checks below do not start without a connection; the
    // one sent is asked for again after them.
    if (token().isEmpty())
        return;
    const QString ruta = txtCertificado->text();
    const QString clave = txtpassword->text();
    if (lPropertyID->caption().isEmpty() || clave.isEmpty() || ruta.isEmpty())
        return;
    // Checked here, so that a bad file or a password that cannot be kept safe changes nothing.
    const QFileInfo fichero(ruta);
    QString problema;
    // The first problem found is the one reported, so the order counts: a missing file would also
    // fail the readable test and get the wrong message. The key comes last; guardaSubida needs it
    // to seal the password.
    if (!fichero.isFile())
        problema = QStringLiteral("No se encuentra el archivo del certificado: ") + ruta;
    else if (!fichero.isReadable())
        problema = QStringLiteral("No se puede leer el archivo del certificado: ") + ruta;
    else if (fichero.size() == 0)
        problema = QStringLiteral("El archivo del certificado está vacío: ") + ruta;
    else if (!Crypto::hasKey())
        problema = QStringLiteral("Falta la clave de la instalación: la contraseña del "
                                  "certificado no se puede guardar cifrada.");
    if (!problema.isEmpty()) {
        common::MuestraAviso(problema, QString::fromUtf8(kTituloAviso), QStringLiteral("Falso"));
        return;
    }
    const QString tk = token();
    if (tk.isEmpty())
        return;

    QApplication::setOverrideCursor(Qt::WaitCursor);
    const auto cursor = qScopeGuard([] { QApplication::restoreOverrideCursor(); });
    lValido->hide();
    txtValido->hide();
    lblStatus->setCaption(QString::fromUtf8(kSubiendo));
    lblStatus->show();
    // Tells the exit guard to leave the status text alone from here on.
    conResultado = true;
    m_subiendo = true;
    // Paints the new status before the call starts. User input is left out, so a press cannot run
    // a command at this point.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);

    QString mensaje;
    const QString respuesta = vf::UploadCertificate(terminal::Param.lURL_Private_Verifactu,
        lPropertyID->caption().toInt(), ruta, clave, tk, mensaje);
    m_subiendo = false;
    // A cancelled wait counts as no outcome: the earlier status text comes back, and an answer
    // that still arrived is not stored.
    if (espera.cancelada()) {
        conResultado = false;
        return;
    }
    // No answer (or a file the client could not read): nothing is stored, the user hears why.
    if (respuesta.isEmpty() || respuesta == u"False") {
        common::MuestraAviso(
            mensaje.isEmpty() ? QStringLiteral("El middleware no ha respondido.") : mensaje,
            QString::fromUtf8(kTituloAviso), QStringLiteral("Falso"));
        return;
    }
    const ValorJSON v = LeeJSON(respuesta);
    const QString caducidad = v.isObject() ? v["certificateExpiresAt"].toString() : QString();
    // What counts as accepted is a readable expiry in the answer. An object with
    // "2030-05-31T10:00:00+02:00" in certificateExpiresAt is stored as accepted; one without that
    // field, or an answer that is not an object, is stored as failed.
    guardaSubida(!caducidad.isEmpty() && leeCaducidad(caducidad).isValid(), caducidad, respuesta);
}

// Stores the outcome first and changes the pictures after, so the window does not show a result
// that was not saved. It relies on subeCertificado having checked the key and, for an accepted
// one, on the expiry being readable.
void frmVeriConf::guardaSubida(bool aceptado, const QString &caducidad, const QString &respuesta)
{
    // In the order of the placeholders below. The path and the sealed password are kept after a
    // refusal too, so the window can show them when next opened; the expiry then becomes NULL.
    const QVariantList valores { aceptado ? 1 : 2, txtCertificado->text(),
        // The upload has checked the key: the password never goes in as typed.
        Crypto::sealAlways(txtpassword->text()).value_or(QString()),
        aceptado ? QVariant(leeCaducidad(caducidad)) : QVariant(),
        aceptado ? respuesta : QString() };
    // The certificate belongs to the installation: every row takes it.
    auto r = terminal::ConexionBD().exec(
        QStringLiteral("UPDATE VerifactuInit SET CertificadoStatus = ?, PropertyCertificate = ?, "
                       "PasswordEncrypted = ?, certificateExpiresAt = ?, "
                       "certificateJsonResponse = ?"),
        valores);
    // The write failed, so the stored state is the earlier one: the method ends before touching
    // the pictures.
    if (!r.ok()) {
        lblStatus->setCaption(QStringLiteral("Error al subir certificado"));
        common::MuestraFallo(QStringLiteral("No se ha podido guardar el estado del certificado:"),
            r.error(), QString::fromUtf8(kTituloAviso));
        return;
    }
    // Both outcomes hide the upload button; it comes back when the certificate path changes.
    // m_registro is not read again here, but modifica does so before an edit.
    if (aceptado) {
        lblStatus->setCaption(QStringLiteral("Certificado subido exitosamente"));
        CertError->hide();
        CertUpload->hide();
        CertStatus->show();
        // The expiry shows again when the window is next opened.
        lValido->hide();
        txtValido->hide();
    } else {
        lblStatus->setCaption(QStringLiteral("Error al subir certificado"));
        CertError->show();
        CertUpload->hide();
        CertStatus->hide();
        lValido->hide();
        txtValido->hide();
    }
}

void frmVeriConf::muestraModal(Form *frm)
{
    Forms::runOnce<frmVeriConf>(frm);
}

} // namespace kuz::maintenance
