// The middleware's side of frmVerifactu: companies, the lists and their hashes, and the
// installation's property records with their certificate.
#include "maintenance/frmVerifactu.h"

#include "common/Avisos.h"
#include "fiscal/verifactu/DocumentosVerifactu.h"
#include "fiscal/verifactu/RegistrosVerifactu.h"
#include "maintenance/PropiedadesEnVuelo.h"
#include "maintenance/VentanaMantenimiento.h"
#include "maintenance/frmVerifactu_Interno.h"
#include "platform/core/Clock.h"
#include "platform/core/Crypto.h"
#include "platform/forms/Modal.h"
#include "platform/text/Json.h"
#include "terminal/Globals.h"
#include "terminal/TerminalParams.h"

#include <QApplication>
#include <QClipboard>
#include <QCoreApplication>
#include <QEvent>
#include <QFileDialog>
#include <QGroupBox>
#include <QHeaderView>
#include <QMouseEvent>

namespace kuz::maintenance {

using namespace platform;
namespace vf = fiscal::verifactu;

namespace {

// A positive whole number typed or returned as text; 0 when it is none.
qint32 entero(const QString &texto)
{
    bool ok = false;
    const qint32 n = texto.trimmed().toInt(&ok);
    return ok && n > 0 ? n : 0;
}

QVariant enteroONulo(const QString &texto)
{
    const qint32 n = entero(texto);
    return n > 0 ? QVariant(n) : QVariant();
}

void informa(const QString &mensaje, const QString &titulo = QString())
{
    Modal::msgBox(mensaje, titulo, QMessageBox::Information);
}

void fallo(const QString &mensaje, const QString &titulo = QStringLiteral("Error"))
{
    Modal::msgBox(common::TextoFallo(mensaje), titulo, QMessageBox::Critical);
}

// The objects of a middleware list, as (id, name).
std::vector<std::pair<QString, QString>> objetos(const QString &respuesta)
{
    std::vector<std::pair<QString, QString>> r;
    const ValorJSON lista = LeeJSON(respuesta);
    for (int i = 1; i <= (lista.isArray() ? lista.Count() : 0); ++i) {
        const ValorJSON o = lista.item(i);
        r.emplace_back(o["id"].toString(), o["name"].toString());
    }
    return r;
}

} // namespace

void frmVerifactu::construyeCompany()
{
    fraCompany = panel(QStringLiteral("fraCompany"), 3600, 3600, 6600, 2520);
    auto *titulo = new QLabel(QStringLiteral("Nueva Company"), fraCompany);
    placeTwips(titulo, 240, 240, 4200, 345);
    txtCompany = new TextField(QStringLiteral("txtCompany"), fraCompany);
    placeTwips(txtCompany, 240, 720, 4800, 420);
    VentanaMantenimiento::limitaAColumnas(
        QStringLiteral("VerifactuInit"), { { txtCompany, QStringLiteral("CompanyName") } });
    bTecladoCompany
        = new TouchButton(QStringLiteral("bTecladoCompany"), QStringLiteral("Teclado"), fraCompany);
    placeTwips(bTecladoCompany, 5160, 720, 1200, 420);
    connect(bTecladoCompany, &TouchButton::activated, this, [this] { teclado(txtCompany); });
    bAceptarCompany
        = new TouchButton(QStringLiteral("bAceptarCompany"), QStringLiteral("Aceptar"), fraCompany);
    placeTwips(bAceptarCompany, 2760, 1560, 1680, 720);
    connect(bAceptarCompany, &TouchButton::activated, this, &frmVerifactu::aceptarCompany);
    bCancelarCompany = new TouchButton(
        QStringLiteral("bCancelarCompany"), QStringLiteral("Cancelar"), fraCompany);
    placeTwips(bCancelarCompany, 4560, 1560, 1680, 720);
    connect(bCancelarCompany, &TouchButton::activated, fraCompany, &QWidget::hide);
}

void frmVerifactu::construyeListaMiddleware()
{
    fraLista = panel(QStringLiteral("fraLista"), 3000, 1200, 7800, 7920);
    lblLista = new QLabel(fraLista);
    lblLista->setObjectName(QStringLiteral("lblLista"));
    placeTwips(lblLista, 240, 120, 5000, 345);
    lstLista = new QTreeWidget(fraLista);
    lstLista->setObjectName(QStringLiteral("lstLista"));
    lstLista->setRootIsDecorated(false);
    lstLista->setHeaderLabels({ QStringLiteral("ID"), QStringLiteral("Nombre") });
    lstLista->setColumnWidth(0, twips(1000));
    lstLista->setColumnWidth(1, twips(3000));
    placeTwips(lstLista, 240, 540, 7320, 5400);
    bVerHash = new TouchButton(QStringLiteral("bVerHash"), QStringLiteral("Ver Hash"), fraLista);
    placeTwips(bVerHash, 240, 6060, 1800, 720);
    connect(bVerHash, &TouchButton::activated, this, &frmVerifactu::verHash);
    lblHash = new QLabel(fraLista);
    lblHash->setObjectName(QStringLiteral("lblHash"));
    lblHash->setWordWrap(true);
    lblHash->setTextInteractionFlags(Qt::TextSelectableByMouse);
    placeTwips(lblHash, 2160, 6060, 5400, 720);
    bCopiar = new TouchButton(QStringLiteral("bCopiar"), QStringLiteral("Copiar"), fraLista);
    placeTwips(bCopiar, 240, 6960, 1800, 720);
    connect(bCopiar, &TouchButton::activated, this, &frmVerifactu::copiarHash);
    bAceptarLista
        = new TouchButton(QStringLiteral("bAceptarLista"), QStringLiteral("Aceptar"), fraLista);
    placeTwips(bAceptarLista, 5760, 6960, 1800, 720);
    connect(bAceptarLista, &TouchButton::activated, fraLista, &QWidget::hide);
}

void frmVerifactu::construyePropiedades()
{
    fraPropiedades = panel(QStringLiteral("fraPropiedades"), 120, 420, 14520, 10320);
    rsPropiedades = new RecordSet(terminal::ConexionBD(), this);
    grdPropiedades
        = new BoundGrid(QStringLiteral("grdPropiedades"), *rsPropiedades, fraPropiedades);
    placeTwips(grdPropiedades, 240, 240, 9840, 3600);
    grdPropiedades->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdPropiedades->verticalHeader()->hide();
    grdPropiedades->addColumn(QStringLiteral("Id"), QStringLiteral("PropertyID"), twips(900));
    grdPropiedades->addColumn(
        QStringLiteral("Nombre Fiscal"), QStringLiteral("PropertyName"), twips(3300));
    grdPropiedades->addColumn(QStringLiteral("CIF"), QStringLiteral("PropertyCIF"), twips(1500));
    const int inicio = grdPropiedades->addColumn(
        QStringLiteral("Fecha Inicio"), QStringLiteral("InitDate"), twips(1500));
    grdPropiedades->setColumnFormatter(inicio, verifactu::fechaLista);
    grdPropiedades->addColumn(
        QStringLiteral("CompanyID"), QStringLiteral("CompanyID"), twips(1300));
    grdPropiedades->addColumn(QStringLiteral("ID"), QStringLiteral("ID"), twips(800));

    auto boton = [this](const char *name, const char *texto, int left, int top,
                     void (frmVerifactu::*f)()) {
        auto *b = new TouchButton(QLatin1String(name), QString::fromUtf8(texto), fraPropiedades);
        placeTwips(b, left, top, 2040, 720);
        connect(b, &TouchButton::activated, this, f);
        return b;
    };
    bNuevo = boton("bNuevo", "Nuevo", 10260, 240, &frmVerifactu::nuevo);
    bEditar = boton("bEditar", "Editar", 10260, 1080, &frmVerifactu::editar);
    bEliminar = boton("bEliminar", "Eliminar", 10260, 1920, &frmVerifactu::eliminar);
    bBuscar = boton("bBuscar", "Buscar Propiedad", 10260, 2760, &frmVerifactu::buscarPropiedad);
    bAceptarPropiedades = new TouchButton(
        QStringLiteral("bAceptarPropiedades"), QStringLiteral("Aceptar"), fraPropiedades);
    placeTwips(bAceptarPropiedades, 12360, 240, 1920, 720);
    bCancelarPropiedades = new TouchButton(
        QStringLiteral("bCancelarPropiedades"), QStringLiteral("Cancelar"), fraPropiedades);
    placeTwips(bCancelarPropiedades, 12360, 1080, 1920, 720);
    for (TouchButton *b : { bAceptarPropiedades, bCancelarPropiedades })
        connect(b, &TouchButton::activated, fraPropiedades, &QWidget::hide);

    fraBuscar = new QFrame(fraPropiedades);
    fraBuscar->setObjectName(QStringLiteral("fraBuscar"));
    fraBuscar->setFrameShape(QFrame::Box);
    placeTwips(fraBuscar, 240, 4080, 4920, 1860);
    cmbBuscar = new QComboBox(fraBuscar);
    cmbBuscar->setObjectName(QStringLiteral("cmbBuscar"));
    placeTwips(cmbBuscar, 180, 240, 4500, 420);
    auto *id = new QLabel(QStringLiteral("ID:"), fraBuscar);
    placeTwips(id, 180, 900, 480, 345);
    lblId = new QLabel(fraBuscar);
    lblId->setObjectName(QStringLiteral("lblId"));
    placeTwips(lblId, 720, 900, 1800, 345);
    connect(cmbBuscar, &QComboBox::currentIndexChanged, this,
        [this](int i) { lblId->setText(i >= 0 ? cmbBuscar->itemData(i).toString() : QString()); });
    bAceptarBuscar
        = new TouchButton(QStringLiteral("bAceptarBuscar"), QStringLiteral("Aceptar"), fraBuscar);
    placeTwips(bAceptarBuscar, 2880, 900, 1800, 720);
    connect(bAceptarBuscar, &TouchButton::activated, fraBuscar, &QWidget::hide);
    fraBuscar->hide();

    construyePropiedad();
}

void frmVerifactu::construyePropiedad()
{
    fraPropiedad = new QFrame(fraPropiedades);
    fraPropiedad->setObjectName(QStringLiteral("fraPropiedad"));
    fraPropiedad->setFrameShape(QFrame::Box);
    placeTwips(fraPropiedad, 5400, 4080, 8880, 6000);
    auto fila = [this](const char *titulo, int top) {
        auto *l = new QLabel(QString::fromUtf8(titulo), fraPropiedad);
        placeTwips(l, 180, top + 45, 2040, 345);
    };
    auto caja = [this](const char *name, int left, int top, int width) {
        auto *t = new TextField(QLatin1String(name), fraPropiedad);
        placeTwips(t, left, top, width, 420);
        return t;
    };
    auto tecla = [this](const char *name, int left, int top, TextField *caja) {
        auto *b = new TouchButton(QLatin1String(name), QStringLiteral("Teclado"), fraPropiedad);
        placeTwips(b, left, top, 1200, 420);
        connect(b, &TouchButton::activated, this, [this, caja] { teclado(caja); });
        caja->installEventFilter(this);
        return b;
    };
    fila("Nombre Fiscal:", 180);
    txtNombre = caja("txtNombre", 2280, 180, 5160);
    bTecladoNombre = tecla("bTecladoNombre", 7560, 180, txtNombre);
    fila("CIF:", 720);
    txtCIF = caja("txtCIF", 2280, 720, 2400);
    bTecladoCIF = tecla("bTecladoCIF", 4800, 720, txtCIF);
    fila("Company:", 1260);
    cmbCompany = new QComboBox(fraPropiedad);
    cmbCompany->setObjectName(QStringLiteral("cmbCompany"));
    placeTwips(cmbCompany, 2280, 1260, 4200, 420);
    txtCompanyId = caja("txtCompanyId", 6600, 1260, 1200);
    connect(cmbCompany, &QComboBox::activated, this,
        [this](int i) { txtCompanyId->setText(cmbCompany->itemData(i).toString()); });
    fila("ID Property", 1800);
    txtIdProperty = caja("txtIdProperty", 2280, 1800, 1560);
    fila("Activar Veri*Factu:", 2340);
    dtpActivar = verifactu::selectorFecha(QStringLiteral("dtpActivar"), fraPropiedad);
    placeTwips(dtpActivar, 2280, 2340, 1800, 420);
    fila("Subir Certificado:", 2880);
    txtCertificado = caja("txtCertificado", 2280, 2880, 5640);
    bExaminar = new TouchButton(QStringLiteral("bExaminar"), QStringLiteral("..."), fraPropiedad);
    placeTwips(bExaminar, 8040, 2880, 600, 420);
    connect(bExaminar, &TouchButton::activated, this, &frmVerifactu::examinar);
    fila("Contraseña:", 3420);
    txtPassword = caja("txtPassword", 2280, 3420, 3000);
    txtPassword->setEchoMode(QLineEdit::Password);
    VentanaMantenimiento::limitaAColumnas(QStringLiteral("VerifactuInit"),
        { { txtNombre, QStringLiteral("PropertyName") }, { txtCIF, QStringLiteral("PropertyCIF") },
            { txtCertificado, QStringLiteral("PropertyCertificate") } });
    lblEstadoCertificado = new QLabel(fraPropiedad);
    lblEstadoCertificado->setObjectName(QStringLiteral("lblEstadoCertificado"));
    placeTwips(lblEstadoCertificado, 180, 3960, 8400, 345);
    lblEstadoCertificado->hide();

    auto *acciones = new QGroupBox(QStringLiteral("Acciones"), fraPropiedad);
    acciones->setObjectName(QStringLiteral("fraAccionesPropiedad"));
    placeTwips(acciones, 180, 4440, 8460, 1380);
    bGuardar = new TouchButton(QStringLiteral("bGuardar"), QStringLiteral("Aceptar"), acciones);
    placeTwips(bGuardar, 4440, 360, 1860, 840);
    connect(bGuardar, &TouchButton::activated, this, &frmVerifactu::guardar);
    bCancelarPropiedad = new TouchButton(
        QStringLiteral("bCancelarPropiedad"), QStringLiteral("Cancelar"), acciones);
    placeTwips(bCancelarPropiedad, 6420, 360, 1860, 840);
    connect(bCancelarPropiedad, &TouchButton::activated, fraPropiedad, &QWidget::hide);
    m_guardaPropiedad = new VentanaMantenimiento(this, nullptr);
    m_guardaPropiedad->vigilaCambios(QStringLiteral("VerifactuInit"), { QStringLiteral("ID") },
        // The whole row, the sealed password too, which the list does not show.
        FilaCargada(
            [this] {
                const int fila = rsPropiedades->currentRow();
                if (fila < 0)
                    return QSqlRecord();
                const auto r = terminal::ConexionBD().first(
                    QStringLiteral("SELECT * FROM VerifactuInit WHERE ID = ?"),
                    { rsPropiedades->value(fila, QStringLiteral("ID")) });
                return r.ok() && r->has_value() ? **r : QSqlRecord();
            },
            rsPropiedades),
        { VentanaMantenimiento::campo(
              txtNombre, QStringLiteral("PropertyName"), QStringLiteral("Nombre Fiscal")),
            VentanaMantenimiento::campo(
                txtCIF, QStringLiteral("PropertyCIF"), QStringLiteral("CIF")),
            VentanaMantenimiento::campo(
                txtCompanyId, QStringLiteral("CompanyID"), QStringLiteral("Company")),
            VentanaMantenimiento::campo(
                dtpActivar, QStringLiteral("InitDate"), QStringLiteral("Activar Veri*Factu")),
            VentanaMantenimiento::campo(txtCertificado, QStringLiteral("PropertyCertificate"),
                QStringLiteral("Subir Certificado")),
            VentanaMantenimiento::campo(
                txtPassword, QStringLiteral("PasswordEncrypted"), QStringLiteral("Contraseña")) });
    connect(bCancelarPropiedad, &TouchButton::activated, this,
        [this] { m_guardaPropiedad->ponModo(ModoMantenimiento::Consulta); });
    fraPropiedad->hide();
}

bool frmVerifactu::eventFilter(QObject *watched, QEvent *event)
{
    if ((watched == txtNombre || watched == txtCIF) && event->type() == QEvent::MouseButtonPress
        && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
        teclado(static_cast<TextField *>(watched));
        return true;
    }
    return Form::eventFilter(watched, event);
}

void frmVerifactu::crearCompany()
{
    fraCompany->show();
    fraCompany->raise();
}

void frmVerifactu::aceptarCompany()
{
    Espera espera(*this, Espera::Token::ConTitulo);
    if (!espera)
        return;
    const QString &t = espera.token();
    const QString nombre = txtCompany->text();
    if (!nombre.isEmpty()) {
        const QString id = vf::CreateCompany(
            t, terminal::Param.lURL_Private_Verifactu, vf::BuildCompanyJson(nombre));
        if (entero(id) > 0) {
            informa(QStringLiteral("Se ha creado la nueva Company con el ID: ") + id);
            aviso(terminal::ConexionBD().exec(
                QStringLiteral("UPDATE VerifactuInit SET CompanyName = ?, CompanyID = ?"),
                { nombre, entero(id) }));
        } else {
            fallo(QStringLiteral("No se ha podido crear la Company. Revise log errores"));
        }
    }
    fraCompany->hide();
}

void frmVerifactu::muestraLista(const QString &respuesta, const QString &titulo, Lista lista)
{
    lstLista->clear();
    for (const auto &[id, nombre] : objetos(respuesta))
        new QTreeWidgetItem(lstLista, { id, nombre });
    const bool hash = lista != Lista::Ninguna;
    bVerHash->setVisible(hash);
    lblHash->clear();
    lblHash->setVisible(hash);
    bCopiar->hide();
    if (hash)
        m_lista = lista;
    lblLista->setText(titulo);
    fraLista->show();
    fraLista->raise();
}

// The three lists of the "Listados" menu differ in their request only.
void frmVerifactu::pideLista(
    QString (*pide)(const QString &, const QString &), const QString &titulo, Lista lista)
{
    if (Espera espera(*this, Espera::Token::ConTitulo); espera)
        muestraLista(pide(espera.token(), terminal::Param.lURL_Private_Verifactu), titulo, lista);
}

void frmVerifactu::listaCompanies()
{
    pideLista(vf::GetAllCompanies, QStringLiteral("Companies"), Lista::Ninguna);
}

void frmVerifactu::listaProperties()
{
    pideLista(vf::GetAllProperties, QStringLiteral("Properties"), Lista::Properties);
}

void frmVerifactu::listaProjects()
{
    pideLista(vf::GetAllProjects, QStringLiteral("Projects"), Lista::Projects);
}

void frmVerifactu::verHash()
{
    Espera espera(*this, Espera::Token::ConTitulo);
    if (!espera)
        return;
    const QString &t = espera.token();
    if (QTreeWidgetItem *fila = lstLista->currentItem()) {
        const auto id = qint16(fila->text(0).toInt());
        const QString hash = m_lista == Lista::Properties
            ? vf::GetPropertiesHashById(t, terminal::Param.lURL_Private_Verifactu, id)
            : vf::GetProjectHashById(t, terminal::Param.lURL_Private_Verifactu, id);
        if (!hash.isEmpty())
            lblHash->setText(QString(hash).remove(u'"'));
    }
    bVerHash->show();
    bCopiar->show();
    lblHash->show();
}

void frmVerifactu::copiarHash()
{
    QClipboard *portapapeles = QGuiApplication::clipboard();
    portapapeles->clear();
    const QString hash = lblHash->text();
    portapapeles->setText(hash);
    const QString limpio = QString(hash).remove(u'"');
    if (m_lista == Lista::Properties)
        aviso(terminal::ConexionBD().exec(
            QStringLiteral("UPDATE VerifactuInit SET PropertyHash = ?"), { limpio }));
    else if (m_lista == Lista::Projects)
        aviso(terminal::ConexionBD().exec(
            QStringLiteral("UPDATE VerifactuInit SET ProjectHash = ?"), { limpio }));
    cargaCabecera();
}

void frmVerifactu::cargaPropiedades()
{
    rsPropiedades->setSource(QStringLiteral(
        "SELECT ID, InitDate, CompanyName, PropertyName, PropertyCIF, PropertyCertificate, "
        "PropertyID, CompanyID FROM VerifactuInit ORDER BY ID"));
    aviso(rsPropiedades->refresh());
}

void frmVerifactu::crearProperty()
{
    cargaPropiedades();
    Espera espera(*this, Espera::Token::ConTitulo);
    if (!espera)
        return;
    const QString &t = espera.token();
    cmbCompany->clear();
    for (const auto &[id, nombre] :
        objetos(vf::GetAllCompanies(t, terminal::Param.lURL_Private_Verifactu)))
        cmbCompany->addItem(nombre, id);
    fraPropiedades->show();
    fraPropiedades->raise();
}

void frmVerifactu::nuevo()
{
    m_edicion = false;
    const auto ultima
        = terminal::ConexionBD().scalar(QStringLiteral("SELECT MAX(ID) FROM VerifactuInit"));
    m_ultimaAlAbrir = ultima.ok() ? *ultima : QVariant();
    m_guardaPropiedad->ponModo(ModoMantenimiento::Consulta);
    dtpActivar->setDate(Clock::now().date());
    for (QWidget *w : std::initializer_list<QWidget *> { txtCertificado, txtPassword, bExaminar })
        w->setEnabled(false);
    fraPropiedad->show();
    fraPropiedad->raise();
    common::MuestraAviso(
        QStringLiteral("CREA PRIMERO LA PROPIEDAD Y LUEGO UNA VEZ CREADA SUBES EL CERTIFICADO"),
        QStringLiteral("INFO"), QString());
    txtNombre->setFocus();
}

void frmVerifactu::editar()
{
    // The property as stored now, not as the list read it; the change starts from the card
    // filled from it.
    m_guardaPropiedad->ponModo(ModoMantenimiento::Consulta);
    if (rsPropiedades->currentRow() >= 0)
        m_guardaPropiedad->ponModo(ModoMantenimiento::Modificacion);
    if (const int fila = rsPropiedades->currentRow(); fila >= 0) {
        auto pon = [this, fila](TextField *caja, const char *campo) {
            const QVariant v = rsPropiedades->value(fila, QLatin1String(campo));
            if (v.isValid() && !v.isNull())
                caja->setText(v.toString());
        };
        pon(txtNombre, "PropertyName");
        pon(txtCIF, "PropertyCIF");
        pon(txtIdProperty, "PropertyID");
        pon(txtCompanyId, "CompanyID");
        if (const int i = cmbCompany->findData(txtCompanyId->text()); i >= 0)
            cmbCompany->setCurrentIndex(i);
        if (const QDate d = Db::toDate(rsPropiedades->value(fila, QStringLiteral("InitDate")));
            d.isValid())
            dtpActivar->setDate(d);
    }
    m_edicion = true;
    for (QWidget *w : std::initializer_list<QWidget *> { txtCertificado, txtPassword, bExaminar })
        w->setEnabled(true);
    if (m_guardaPropiedad->lModificacion)
        m_guardaPropiedad->empiezaCambio();
    fraPropiedad->show();
    fraPropiedad->raise();
}

bool frmVerifactu::sellaPassword(QString &sellada)
{
    const QString clave = txtPassword->text();
    // Every password is sealed, "0" too; without the installation's key only an empty box has
    // nothing to hide.
    const auto sello = Crypto::sealAlways(clave);
    if (!sello && !clave.isEmpty()) {
        fallo(QStringLiteral("No hay clave de la instalación para guardar la contraseña"));
        return false;
    }
    sellada = sello.value_or(QString());
    return true;
}

Result<bool> frmVerifactu::nuevaDeOtroTerminal(Db &db, const QString &cif)
{
    auto r = db.scalar(QStringLiteral("SELECT COUNT(*) FROM VerifactuInit WHERE PropertyCIF = ? "
                                      "AND ID > ?"),
        { cif, m_ultimaAlAbrir.isNull() ? QVariant(0) : m_ultimaAlAbrir });
    if (!r.ok())
        return Result<bool>::failureOf(r);
    return r->toInt() > 0;
}

bool frmVerifactu::grabaNueva(Db &db, const QString &token, const PropiedadNueva &p, qint32 id)
{
    const QString &cif = p.cif;
    QString refusal;
    {
        // One writer at a time over the CIF: SQLite's write lock, a table lock on PostgreSQL.
        Transaction t(db);
        if (!t.active())
            return aviso(Status::failure(t.error()));
        if (db.engine() == Engine::PostgreSQL) {
            if (!aviso(db.exec(
                    QStringLiteral("LOCK TABLE VerifactuInit IN SHARE ROW EXCLUSIVE MODE"))))
                return false;
        }
        const auto ajena = nuevaDeOtroTerminal(db, cif);
        if (!aviso(ajena))
            return false;
        if (!*ajena) {
            if (!aviso(EscribePropiedadNueva(db, p, id)))
                return false;
            return aviso(t.commit());
        }
    }
    // Another terminal stored the CIF while the middleware answered: the property just made
    // there is taken back, so that the refused save leaves nothing behind.
    if (vf::DeleteProperty(token, terminal::Param.lURL_Private_Verifactu, id)
        != QString::number(id))
        qWarning("VERI*FACTU: la Property %d creada para %s queda en el middleware", id,
            qPrintable(cif));
    VentanaMantenimiento::avisaCodigoRepetido(cif);
    return false;
}

void frmVerifactu::guardar()
{
    Db &db = terminal::ConexionBD();
    QString sellada;
    if (!sellaPassword(sellada))
        return;
    const QString nombre = txtNombre->text();
    const QString cif = txtCIF->text().trimmed();
    const QString companyId = txtCompanyId->text().trimmed();
    {
        Espera espera(*this);
        if (!espera)
            return;
        if (!m_edicion) {
            // Nothing reaches the middleware without the three.
            const bool completo = !cif.isEmpty() && !nombre.isEmpty() && !companyId.isEmpty();
            if (completo && entero(companyId) == 0) {
                fallo(QStringLiteral("El ID de la Company no es válido: ") + companyId);
                return;
            }
            // Refused before anything reaches the middleware, and again under the lock.
            if (completo) {
                if (const auto ajena = nuevaDeOtroTerminal(db, cif); !aviso(ajena) || *ajena) {
                    if (ajena.ok())
                        VentanaMantenimiento::avisaCodigoRepetido(cif);
                    return;
                }
            }
            const QString t = completo ? token() : QString();
            if (completo && t.isEmpty())
                return;
            if (completo) {
                const PropiedadNueva nueva { cif, nombre, dtpActivar->date(),
                    txtCertificado->text(), sellada, enteroONulo(companyId) };
                // Noted before the middleware makes it: a terminal killed before the row is
                // written leaves the note, which the next opening settles.
                const auto nota = AnotaPropiedadEnVuelo(db, nueva);
                if (!nota.ok()) {
                    fallo(nota.error());
                    return;
                }
                vf::VerifactuProperty p;
                p.businessName = nombre;
                p.companyId = entero(companyId);
                p.name = nombre;
                p.taxId = cif;
                const QString id = vf::CreateProperty(
                    t, terminal::Param.lURL_Private_Verifactu, vf::BuildPropertyJson(p));
                if (alCrearPropiedad)
                    alCrearPropiedad();
                // Only a stored row clears the note: an unanswered creation, a row not written
                // or a property not taken back are looked for at the next opening.
                if (entero(id) == 0) {
                    fallo(QStringLiteral("No se ha podido crear la Property. Revise log errores"));
                } else if (!grabaNueva(db, t, nueva, entero(id))) {
                    return;
                } else {
                    BorraPropiedadEnVuelo(db, *nota);
                }
            }
        } else {
            const qint32 propertyId = entero(txtIdProperty->text());
            const QString ruta = txtCertificado->text();
            const QString clave = txtPassword->text();
            const int fila = rsPropiedades->currentRow();
            const QVariant actual
                = fila >= 0 ? rsPropiedades->value(fila, QStringLiteral("PropertyID")) : QVariant();
            if (actual.isValid() && !actual.isNull()) {
                // Under the guard: another terminal's change of a box left alone here stays,
                // one of a box changed here too refuses the save, named.
                const auto guardado = m_guardaPropiedad->guardaCambio([&] {
                    const auto hecho = db.exec(
                        QStringLiteral("UPDATE VerifactuInit SET PropertyName = ?, "
                                       "PropertyCIF = ?, InitDate = ?, PropertyCertificate = ?, "
                                       "PasswordEncrypted = ?, CompanyID = ? WHERE PropertyID = ?"),
                        { nombre, cif, dtpActivar->date(), ruta, sellada, enteroONulo(companyId),
                            actual.toInt() });
                    return hecho.ok() ? Status() : Status::failureOf(hecho);
                });
                // A refused or failed save sends no certificate: the middleware would hold one
                // the row does not name.
                if (!guardado)
                    return;
                if (!guardado->ok()) {
                    if (!VentanaMantenimiento::avisaRegistroEliminado(*guardado))
                        fallo(guardado->error());
                    return;
                }
            }
            // The certificate goes once the row is stored; accepted or refused there, the row
            // stands.
            if (propertyId > 0 && !ruta.isEmpty() && !clave.isEmpty()) {
                const QString t = token();
                if (t.isEmpty())
                    return;
                QApplication::setOverrideCursor(Qt::WaitCursor);
                lblEstadoCertificado->setText(QStringLiteral("Subiendo certificado..."));
                lblEstadoCertificado->show();
                QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
                QString mensaje;
                const bool subido = vf::ReplaceCertificate(
                    terminal::Param.lURL_Private_Verifactu, propertyId, ruta, clave, t, mensaje);
                QApplication::restoreOverrideCursor();
                if (subido) {
                    informa(QStringLiteral("Certificado subido correctamente"),
                        QStringLiteral("Éxito"));
                    lblEstadoCertificado->setText(
                        QStringLiteral("Certificado subido exitosamente"));
                } else {
                    fallo(mensaje);
                    lblEstadoCertificado->setText(QStringLiteral("Error al subir certificado"));
                }
            }
        }
    }
    m_guardaPropiedad->ponModo(ModoMantenimiento::Consulta);
    cargaPropiedades();
    fraPropiedad->hide();
}

void frmVerifactu::eliminar()
{
    const int fila = rsPropiedades->currentRow();
    if (fila < 0)
        return;
    const QVariant id = rsPropiedades->value(fila, QStringLiteral("ID"));
    const qint32 propertyId = rsPropiedades->value(fila, QStringLiteral("PropertyID")).toInt();
    {
        Espera espera(*this, Espera::Token::ConTitulo);
        if (!espera)
            return;
        const QString &t = espera.token();
        // The row holds the only copy of the certificate's password: it goes only once the
        // middleware has let the property go. A row never registered there has nothing to undo.
        if (propertyId > 0
            && vf::DeleteProperty(t, terminal::Param.lURL_Private_Verifactu, propertyId)
                != QString::number(propertyId)) {
            fallo(QStringLiteral("VERI*FACTU no ha eliminado la Property %1: se conserva en la "
                                 "lista. Revise log errores")
                      .arg(propertyId));
            return;
        }
    }
    aviso(terminal::ConexionBD().exec(
        QStringLiteral("DELETE FROM VerifactuInit WHERE ID = ?"), { id }));
    cargaPropiedades();
}

void frmVerifactu::buscarPropiedad()
{
    Espera espera(*this, Espera::Token::ConTitulo);
    if (!espera)
        return;
    const QString &t = espera.token();
    cmbBuscar->clear();
    lblId->clear();
    const auto propiedades
        = objetos(vf::GetAllProperties(t, terminal::Param.lURL_Private_Verifactu));
    for (const auto &[id, nombre] : propiedades)
        cmbBuscar->addItem(nombre, id);
    if (propiedades.empty())
        informa(QStringLiteral("No se devolvieron propiedades."));
    fraBuscar->show();
    fraBuscar->raise();
}

void frmVerifactu::examinar()
{
    QFileDialog dialogo(this, QStringLiteral("Subir Certificado"));
    dialogo.setObjectName(QStringLiteral("dlgCertificado"));
    dialogo.setOption(QFileDialog::DontUseNativeDialog);
    dialogo.setFileMode(QFileDialog::ExistingFile);
    dialogo.setNameFilter(QStringLiteral("Todos los archivos (*.*)"));
    if (Modal::run(dialogo) != QDialog::Accepted || dialogo.selectedFiles().isEmpty())
        return;
    txtCertificado->setText(dialogo.selectedFiles().constFirst());
}

} // namespace kuz::maintenance
