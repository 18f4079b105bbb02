/*
 * Maintains the payment methods (Formas_Pago) of one department at a time and copies them to
 * another. The caption of cCodDpto says which department is in force: leeLista reads its rows into
 * Data1, and each row move runs MuestraFormaPago, which fills the card through muestraFicha.
 * bAlta_Click and bModificar_Click set the mode flags in m_ficha and open the card; bAceptar_Click
 * checks it, gathers it into a FichaFormaPago and saves according to those flags. The path of the
 * button's picture travels as a tag on bModelo rather than in a box.
 */
#include "maintenance/frmPagos.h"

#include "common/Avisos.h"
#include "common/Numeros.h"
#include "data/catalogo/CopiaDepartamento.h"
#include "data/lookups/Hoteles.h"
#include "data/pagos/FichaFormaPago.h"
#include "dialogs/CabeceraDpto.h"
#include "dialogs/DialogosNombre.h"
#include "dialogs/EligeFichero.h"
#include "dialogs/PaletaColores.h"
#include "dialogs/frmDptos.h"
#include "platform/forms/Forms.h"
#include "platform/forms/Modal.h"
#include "terminal/Globals.h"

#include <QFileInfo>
#include <QIcon>
#include <QPixmap>
#include <QRegularExpression>
#include <QSignalBlocker>

#include <limits>

namespace kuz::maintenance {

using namespace platform;

namespace {

const QString kFalso = QStringLiteral("Falso");
// The two spellings of "nothing assigned" the card shows, each where it belongs.
const QString kSinAsignarLista = QStringLiteral("< Sin Asignar>");
const QString kSinAsignarNube = QStringLiteral("<< Sin Asignar >>");

// A Null flag counts as clear and any nonzero number as set, so 1 and -1 both tick the box.
bool marcado(const QVariant &v)
{
    return !v.isNull() && v.toInt() != 0;
}

// The substitute is for Null alone: a column that holds an empty text gives an empty text, not
// siNulo.
QString texto(const QVariant &v, const QString &siNulo = {})
{
    return v.isNull() ? siNulo : v.toString().trimmed();
}

// A box that holds a number: digits with a decimal comma, or points as grouping marks, as the
// keypad and the terminal write them.
bool esNumero(const QString &t)
{
    // The pattern by itself would accept an empty text or a lone comma, which is why a digit is
    // looked for as well. "1.234,50" and "-5" pass; "1,2,3" and "12 €" do not.
    static const QRegularExpression numero(QStringLiteral("^[+-]?[0-9.]*,?[0-9]*$"));
    const QString s = t.trimmed();
    return s.contains(QRegularExpression(QStringLiteral("[0-9]"))) && numero.match(s).hasMatch();
}

// The form is passed in because placing in twips is its method, while the label's parent may be a
// frame or a tab page. The texts are read as UTF-8, since names and captions hold accents.
Label *rotulo(const Form &f, QWidget *padre, const char *nombre, const char *caption, int left,
    int top, int width)
{
    auto *l = new Label(QString::fromUtf8(nombre), padre);
    l->setCaption(QString::fromUtf8(caption));
    f.placeTwips(l, left, top, width, 360);
    return l;
}

TextField *caja(const Form &f, QWidget *padre, const char *nombre, int left, int top, int width)
{
    auto *t = new TextField(QString::fromUtf8(nombre), padre);
    f.placeTwips(t, left, top, width, 360);
    return t;
}

QCheckBox *casilla(const Form &f, QWidget *padre, const char *nombre, const char *caption, int left,
    int top, int width)
{
    auto *c = new QCheckBox(QString::fromUtf8(caption), padre);
    c->setObjectName(QString::fromUtf8(nombre));
    f.placeTwips(c, left, top, width, 330);
    return c;
}

TouchButton *tecla(const Form &f, QWidget *padre, const char *nombre, const char *caption, int left,
    int top, int width, int height = 480)
{
    auto *b = new TouchButton(QString::fromUtf8(nombre), QString::fromUtf8(caption), padre);
    f.placeTwips(b, left, top, width, height);
    return b;
}

QGroupBox *marco(const Form &f, QWidget *padre, const char *nombre, const char *titulo, int left,
    int top, int width, int height)
{
    auto *g = new QGroupBox(QString::fromUtf8(titulo), padre);
    g->setObjectName(QString::fromUtf8(nombre));
    f.placeTwips(g, left, top, width, height);
    return g;
}

// Editable on purpose: setCurrentText can then show a text that is not in the list, such as the
// "nothing assigned" ones. In a fixed list it would select nothing.
QComboBox *lista(const Form &f, QWidget *padre, const char *nombre, int left, int top, int width)
{
    auto *c = new QComboBox(padre);
    c->setObjectName(QString::fromUtf8(nombre));
    c->setEditable(true);
    f.placeTwips(c, left, top, width, 360);
    return c;
}

// The picture of a file, none when it is missing or no picture.
QIcon imagenDe(const QString &ruta)
{
    if (ruta.isEmpty() || !QFileInfo::exists(ruta))
        return {};
    const QPixmap p(ruta);
    // A file that exists but cannot be read as a picture gives a null pixmap, and is treated like
    // a missing one.
    return p.isNull() ? QIcon() : QIcon(p);
}

} // namespace

// The building methods come first, because m_ficha's lists, the watched columns and the touch
// handlers all take pointers to controls those methods create. No payment method is read here;
// onLoad does that.
frmPagos::frmPagos()
    : Form(QStringLiteral("frmPagos"))
{
    setWindowTitle(QStringLiteral("Formas de Pago"));
    setSizeTwips(15240, 10800);
    construyeLista();

    cFicha = new QFrame(this);
    cFicha->setObjectName(QStringLiteral("cFicha"));
    cFicha->setFrameShape(QFrame::StyledPanel);
    placeTwips(cFicha, 4440, 120, 10680, 8280);
    cModo = VentanaMantenimiento::creaEtiquetaModo(cFicha);
    placeTwips(cModo, 120, 60, 7800, 360);
    Picture1 = new QLabel(cFicha);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    Picture1->setFrameShape(QFrame::Panel);
    Picture1->setScaledContents(true);
    placeTwips(Picture1, 9600, 60, 960, 720);
    SSTab1 = new QTabWidget(cFicha);
    SSTab1->setObjectName(QStringLiteral("SSTab1"));
    placeTwips(SSTab1, 120, 840, 10440, 7320);
    const char *pestañas[] = { "Parámetros", " Parámetros Front", "Enlace PMS" };
    std::array<QWidget *, 3> paginas {};
    for (size_t i = 0; i < paginas.size(); ++i) {
        paginas[i] = new QWidget(SSTab1);
        SSTab1->addTab(paginas[i], QString::fromUtf8(pestañas[i]));
    }
    construyeParametros(paginas[0]);
    construyeFront(paginas[1]);
    construyePMS(paginas[2]);
    construyeAcciones();
    construyeCopia();
    frCLOUD = new MarcoNube(*this, data::CatalogoNube::TiposPago, this);
    frCLOUD->setTitle(QStringLiteral("Códigos de pago CLOUD"));
    // When the cloud frame closes, the row chosen in it is carried over to the PMS tab.
    frCLOUD->alCerrar = [this] { Command6_Toma(); };

    m_ficha = new VentanaMantenimiento(this, cModo);
    m_ficha->botonesConsulta
        = { bAlta, bModificar, bEliminar, bCopiar, bArribaM, bAbajoM, bCerrar };
    m_ficha->botonesEdicion = { bAceptar, bCancelar };
    m_ficha->zonaConsulta = { cGrid };
    m_ficha->zonaEdicion = { cFicha };
    m_ficha->activosEdicion = { bAlfa, bAlfa2 };
    // The code is part of the row's key, so it is open to typing in a new method only.
    m_ficha->activosAlta = { cCódigo, bNum };
    // These four act on an existing row; habilitaFilas is called after a save and after the last
    // row has been deleted.
    m_ficha->botonesFila = { bArribaM, bAbajoM, bModificar, bEliminar };
    m_ficha->limpiaFicha = [this] { LimpiaFicha(); };
    VentanaMantenimiento::limitaAColumnas(QStringLiteral("Formas_Pago"),
        { { cDescripción, QStringLiteral("Descripcion") },
            { cCódigoFront, QStringLiteral("Codigo_Front") },
            { txtFrontInput2, QStringLiteral("cRutaInput") },
            { txtFrontOutput2, QStringLiteral("cRutaOutput") },
            { txtFrontPara2, QStringLiteral("cRutaPara") },
            { txtCodHotel, QStringLiteral("CodHotelDesvioPMS") },
            { txtCodPagoCloud, QStringLiteral("CODIGO_PMS_CLOUD") },
            { txtNomPagoCloud, QStringLiteral("nom_pms_cloud") },
            { txtIdConcepto, QStringLiteral("IdCodConcepto") } });
    {
        // Pairs each column of the card with the control that shows it. A column added to the card
        // belongs here too, besides its lines in muestraFicha and in the FichaFormaPago that
        // bAceptar_Click fills.
        std::vector<CampoFicha> campos;
        const std::pair<QWidget *, const char *> cajas[] = { { cDescripción, "Descripcion" },
            { cCódigoFront, "Codigo_Front" }, { bImagen, "lImagen" }, { lcopiaImp, "CopiasImp" },
            { cTicketE, "EsTicket" }, { ImpTicket, "ImporteTicket" }, { cActuFront, "NoActuFront" },
            { SiDesvio, "DesvioRuta" }, { txtFrontInput2, "cRutaInput" },
            { txtFrontOutput2, "cRutaOutput" }, { txtFrontPara2, "cRutaPara" },
            { cTipoB, "EsTipoSociedad" }, { CheckPie, "ImprimePieTicket" },
            { SSDesvioHotel, "DesvioPMSSQL" }, { txtCodHotel, "CodHotelDesvioPMS" },
            { cAbreCajon, "NoAbrirCajonManual" }, { cPideChequeRegalo, "PideCodigoCheque" },
            { txtCodPagoCloud, "CODIGO_PMS_CLOUD" }, { txtNomPagoCloud, "nom_pms_cloud" },
            { CheckDesvioConcepto, "DesvioConceptoDpto" }, { txtIdConcepto, "IdCodConcepto" },
            { cAllInclusive, "Allinclusive" } };
        // The name a notice gives a column: its caption beside the box, else the column's own.
        const QHash<QString, QString> rotulos = {
            { QStringLiteral("Descripcion"), QStringLiteral("Descripción") },
            { QStringLiteral("Codigo_Front"), QStringLiteral("Código Front") },
            { QStringLiteral("CopiasImp"), QStringLiteral("Nº Copias") },
            { QStringLiteral("ImporteTicket"), QStringLiteral("Importe Ticket") },
        };
        // A column without an entry in rotulos is named by itself: CopiasImp is announced as "Nº
        // Copias", but EsTicket stays "EsTicket".
        for (const auto &[caja, columna] : cajas) {
            const QString c = QString::fromUtf8(columna);
            campos.push_back(VentanaMantenimiento::campo(caja, c, rotulos.value(c, c)));
        }
        // The type is spread over five radio buttons, so no single control can be paired with it.
        // The function gives the index of the checked one, 2 for "Habitación", and 0 if none is.
        campos.push_back({ QStringLiteral("Tipo"), QStringLiteral("Tipo"), [this] {
                              for (size_t i = 0; i < bTipo.size(); ++i)
                                  if (bTipo[i]->isChecked())
                                      return int(i);
                              return 0;
                          } });
        // The picture's path is not in any box: it is the tag of bModelo.
        campos.push_back({ QStringLiteral("RutaImagen"), QStringLiteral("Modelo"),
            [this] { return dialogs::tagControl(bModelo); } });
        // The key needs both columns, because a code identifies a method only within its
        // department.
        m_ficha->vigilaCambios(QStringLiteral("Formas_Pago"),
            { QStringLiteral("IdDepartamento"), QStringLiteral("IdCodFormaPago") },
            VentanaMantenimiento::filaActual(Data1), std::move(campos));
    }

    // The keys open their pickers when pressed, the boxes and labels on a click.
    for (QWidget *d : { static_cast<QWidget *>(lCod), static_cast<QWidget *>(cCódigo) })
        m_ficha->tactilNumerico(d, cCódigo, true);
    m_ficha->tactilNumerico(lcopiaImp, lcopiaImp, true);
    m_ficha->tactilNumerico(ImpTicket, ImpTicket, true);
    for (QWidget *d : { static_cast<QWidget *>(lNombre), static_cast<QWidget *>(cDescripción) })
        m_ficha->tactilTexto(d, cDescripción, true);
    for (QWidget *d : { static_cast<QWidget *>(lPass), static_cast<QWidget *>(cCódigoFront) })
        m_ficha->tactilTexto(d, cCódigoFront, true);
    connect(bNum, &TouchButton::activated, this, [this] { m_ficha->abreNumerico(cCódigo); });
    connect(bAlfa, &TouchButton::activated, this, [this] { m_ficha->abreTeclado(cDescripción); });
    connect(bAlfa2, &TouchButton::activated, this, [this] { m_ficha->abreTeclado(cCódigoFront); });

    // Consulta as the window opens.
    cModo->setCaption(textoModo(ModoMantenimiento::Consulta));
    // The two frames start disabled to match their clear tick boxes. The toggled connections that
    // govern them act only on a change, so they would not do it as the window opens.
    for (QWidget *w : { static_cast<QWidget *>(cFicha), static_cast<QWidget *>(bNum),
             static_cast<QWidget *>(bAlfa), static_cast<QWidget *>(bAlfa2),
             static_cast<QWidget *>(FrameFront2), static_cast<QWidget *>(FrameCodHotel) })
        w->setEnabled(false);
    bAceptar->hide();
    bCancelar->hide();
}

void frmPagos::construyeLista()
{
    cGrid = new QFrame(this);
    cGrid->setObjectName(QStringLiteral("cGrid"));
    cGrid->setFrameShape(QFrame::StyledPanel);
    placeTwips(cGrid, 120, 120, 4200, 10560);
    fDpto = marco(*this, cGrid, "fDpto", "", 120, 60, 3960, 900);
    lDpto = rotulo(*this, fDpto, "lDpto", "Departamento", 120, 60, 3000);
    lDpto->setToolTip(QStringLiteral("Seleccione departamento"));
    bDpto = tecla(*this, fDpto, "bDpto", "...", 120, 420, 480, 400);
    cCodDpto = new Label(QStringLiteral("cCodDpto"), fDpto);
    cCodDpto->setFrameShape(QFrame::Panel);
    placeTwips(cCodDpto, 660, 440, 700, 360);
    cDpto = new Label(QStringLiteral("cDpto"), fDpto);
    cDpto->setFrameShape(QFrame::Panel);
    cDpto->setToolTip(QStringLiteral("Seleccione Departamento"));
    placeTwips(cDpto, 1420, 440, 2440, 360);
    // The record set has to exist before the grid, which is bound to it on construction.
    Data1 = new RecordSet(terminal::ConexionBD(), this);
    dbGrid1 = new BoundGrid(QStringLiteral("dbGrid1"), *Data1, cGrid);
    placeTwips(dbGrid1, 120, 1080, 3960, 8280);
    dbGrid1->addColumn(QStringLiteral("Código"), QStringLiteral("IdCodFormaPago"), twips(900));
    dbGrid1->addColumn(QStringLiteral("Descripción"), QStringLiteral("Descripcion"), twips(2200));
    dbGrid1->addColumn(QStringLiteral("Tipo"), QString(), twips(560));
    bArribaM = tecla(*this, cGrid, "bArribaM", "▲", 120, 9600, 1920, 780);
    bArribaM->setToolTip(QStringLiteral("Anterior"));
    bAbajoM = tecla(*this, cGrid, "bAbajoM", "▼", 2160, 9600, 1920, 780);
    bAbajoM->setToolTip(QStringLiteral("Siguiente"));
    connect(bArribaM, &TouchButton::activated, this, [this] { bArribaM_Click(); });
    connect(bAbajoM, &TouchButton::activated, this, [this] { bAbajoM_Click(); });
    // The key, its caption and the department's name all lead to the same picker.
    connect(bDpto, &TouchButton::activated, this, [this] { bDpto_Click(); });
    connect(lDpto, &Label::clicked, this, [this] { bDpto_Click(); });
    connect(cDpto, &Label::clicked, this, [this] { bDpto_Click(); });
    // The card follows each row move through this signal, so the arrow handlers only have to move
    // Data1.
    connect(Data1, &RecordSet::rowMoved, this, [this] { MuestraFormaPago(); });
}

void frmPagos::construyeParametros(QWidget *p)
{
    lCod = rotulo(*this, p, "lCod", "Código:", 120, 240, 1300);
    cCódigo = caja(*this, p, "cCódigo", 1440, 240, 1000);
    bNum = tecla(*this, p, "bNum", "123", 2520, 180, 720);
    lNombre = rotulo(*this, p, "lNombre", "Descripción:", 120, 780, 1300);
    cDescripción = caja(*this, p, "cDescripción", 1440, 780, 5400);
    bAlfa = tecla(*this, p, "bAlfa", "ABC", 6960, 720, 720);
    lPass = rotulo(*this, p, "lPass", "Código Front:", 120, 1320, 1300);
    cCódigoFront = caja(*this, p, "cCódigoFront", 1440, 1320, 1400);
    bAlfa2 = tecla(*this, p, "bAlfa2", "ABC", 2920, 1260, 720);
    Label1 = rotulo(*this, p, "Label1", "Nº Copias:", 120, 1860, 1300);
    lcopiaImp = caja(*this, p, "lcopiaImp", 1440, 1860, 800);
    lcopiaImp->setText(QStringLiteral("0"));
    // 0 leaves the ticket's copies to the terminal's own count.
    lcopiaImp->setRango(0, 99, [this] { return VentanaMantenimiento::rotuloDe(Label1); });
    ImpTicket = caja(*this, p, "ImpTicket", 3960, 1860, 1000);
    VentanaMantenimiento::rangoImporte(ImpTicket, QStringLiteral("Importe Ticket"));
    ImpTicket->setText(QStringLiteral("0"));
    Label2 = rotulo(*this, p, "Label2", "€", 5040, 1860, 300);
    cTicketE = casilla(*this, p, "cTicketE", "Ticket(S/N)", 2520, 1890, 1400);
    cActuFront = casilla(*this, p, "cActuFront", "No Cargar a Front", 120, 2460, 3000);
    cAbreCajon = casilla(*this, p, "cAbreCajon", "No Abrir Cajón", 120, 2880, 3000);
    cAbreCajon->setToolTip(QStringLiteral("Al cobrar mandará que se abra el cajón"));
    auto *tipos = marco(*this, p, "FrameTipo", "Tipo", 120, 3360, 4200, 2160);
    const char *nombres[] = { "Efectivo", "Tarjeta", "Habitación", "Invitación", "Descuentos" };
    // The position in this array is the number stored in Tipo, so "Tarjeta" is saved as 1.
    // Changing the order would give the saved rows another meaning, and bAceptar_Click also tests
    // positions 2 and 4 directly.
    for (size_t i = 0; i < bTipo.size(); ++i) {
        bTipo[i] = new QRadioButton(QString::fromUtf8(nombres[i]), tipos);
        bTipo[i]->setObjectName(QStringLiteral("bTipo%1").arg(i));
        placeTwips(bTipo[i], 240, 300 + int(i) * 360, 3000, 330);
        connect(bTipo[i], &QRadioButton::clicked, this, [this, i] {
            if (bTipo[i]->isChecked())
                ActualizaBotonModelo();
        });
    }
    // One type is checked from the start, so the exclusive group has a choice even before a row is
    // shown.
    bTipo[0]->setChecked(true);
    auto *boton = marco(*this, p, "FrameBoton", "Botón", 4560, 3360, 3600, 2160);
    bModelo = tecla(*this, boton, "bModelo", "", 240, 300, 3120, 1200);
    bModelo->setIconSize(QSize(twips(1000), twips(1000)));
    bImagen = casilla(*this, boton, "bImagen", "Botón con Imagen", 240, 1620, 3000);
    connect(bModelo, &TouchButton::activated, this, [this] { bModelo_Click(); });
    connect(bImagen, &QCheckBox::clicked, this, [this] { bImagen_Click(); });
    // Keeps the button's caption in step with the typing. It also fires when muestraFicha changes
    // the description, which is why the code is filled in before it there.
    connect(cDescripción, &QLineEdit::textChanged, this, [this] { ActualizaBotonModelo(); });
}

void frmPagos::construyeFront(QWidget *p)
{
    SiDesvio = casilla(*this, p, "SiDesvio", "Desvia Ruta Front Office (Clipper)", 120, 240, 5000);
    FrameFront2
        = marco(*this, p, "FrameFront2", "Conexión con Front Office 2", 120, 660, 10080, 1800);
    // Each entry carries the addresses of the three member pointers, so that the loop below can
    // create the controls and store them in the class.
    struct Ruta
    {
        const char *rotulo, *texto, *caja, *boton, *titulo;
        Label **l;
        TextField **t;
        TouchButton **b;
    };
    const Ruta rutas[] = {
        { "Label18", "Actualización:", "txtFrontOutput2", "Command10",
            "Actualización del Front Office", &Label18, &txtFrontOutput2, &Command10 },
        { "Label23", "Consulta:", "txtFrontInput2", "Command11", "Consultas al Front Office",
            &Label23, &txtFrontInput2, &Command11 },
        { "Label24", "Parámetros:", "txtFrontPara2", "Command12", "Parámetros del Front Office",
            &Label24, &txtFrontPara2, &Command12 },
    };
    // The rows are 480 apart, at 300, 780 and 1260, within the frame's height of 1800.
    int top = 300;
    for (const Ruta &r : rutas) {
        *r.l = rotulo(*this, FrameFront2, r.rotulo, r.texto, 120, top, 1500);
        *r.t = caja(*this, FrameFront2, r.caja, 1680, top, 7500);
        *r.b = tecla(*this, FrameFront2, r.boton, "...", 9300, top - 30, 600, 420);
        // The handler runs long after this table is gone, so it captures copies of the box pointer
        // and the title instead of the entry itself.
        TextField *destino = *r.t;
        const QString titulo = QString::fromUtf8(r.titulo);
        connect(*r.b, &TouchButton::activated, this,
            [this, destino, titulo] { eligeFichero(destino, titulo); });
        top += 480;
    }
    // The labels of the update and query paths open their dialog too; the parameters' does not.
    connect(Label18, &Label::clicked, this, [this] {
        eligeFichero(txtFrontOutput2, QStringLiteral("Actualización del Front Office"));
    });
    connect(Label23, &Label::clicked, this,
        [this] { eligeFichero(txtFrontInput2, QStringLiteral("Consultas al Front Office")); });
    cTipoB = casilla(*this, p, "cTipoB", "Tipo Soc.", 120, 2640, 3000);
    CheckPie = casilla(*this, p, "CheckPie", "Imprime Pie Ticket", 120, 3060, 3000);
    cPideChequeRegalo
        = casilla(*this, p, "cPideChequeRegalo", "Pide Código Cheque Regalo", 120, 3480, 4000);
    cAllInclusive = casilla(*this, p, "cAllInclusive", "All Inclusive", 120, 3900, 3000);
    // Unlike clicked, toggled is also emitted by setChecked, so showing a row opens or closes the
    // frame just as the user's click does.
    connect(SiDesvio, &QCheckBox::toggled, FrameFront2, &QWidget::setEnabled);
}

void frmPagos::construyePMS(QWidget *p)
{
    Command1 = tecla(*this, p, "Command1", "Consultar códigos pagos CLOUD", 120, 240, 4200, 600);
    connect(Command1, &TouchButton::activated, this, [this] { Command1_Click(); });
    auto *mapeo = marco(*this, p, "FrameMapeo", "MAPEO PAGO PMS CLOUD", 4440, 120, 5760, 900);
    txtCodPagoCloud = caja(*this, mapeo, "txtCodPagoCloud", 120, 360, 1200);
    txtCodPagoCloud->setText(QStringLiteral("0"));
    txtNomPagoCloud = caja(*this, mapeo, "txtNomPagoCloud", 1440, 360, 4200);
    txtNomPagoCloud->setText(kSinAsignarNube);
    SSDesvioHotel
        = casilla(*this, p, "SSDesvioHotel", "Desvia Ruta Front Office SQL", 120, 1260, 5000);
    FrameCodHotel = marco(*this, p, "FrameCodHotel", "Código Hotel PMS", 120, 1680, 10080, 2400);
    txtCodHotel = caja(*this, FrameCodHotel, "txtCodHotel", 120, 360, 1200);
    txtCodHotel->setText(QStringLiteral("0"));
    cmbHotel = lista(*this, FrameCodHotel, "cmbHotel", 1440, 360, 5000);
    CheckDesvioConcepto = casilla(
        *this, FrameCodHotel, "CheckDesvioConcepto", "Desvia Concepto del Dpto", 120, 960, 5000);
    txtIdConcepto = caja(*this, FrameCodHotel, "txtIdConcepto", 120, 1440, 1200);
    txtIdConcepto->setText(QStringLiteral("0"));
    CmbConceptos = lista(*this, FrameCodHotel, "CmbConceptos", 1440, 1440, 5000);
    cmbHotel->setCurrentText(kSinAsignarNube);
    // Both combos and the hotel code get their first texts before the connections below are made,
    // so building the tab starts no lookup in the database.
    CmbConceptos->setCurrentText(kSinAsignarNube);
    connect(SSDesvioHotel, &QCheckBox::toggled, FrameCodHotel, &QWidget::setEnabled);
    // The code leads and the hotel's name follows: choosing a name writes the code, and the change
    // of code then shows the name again.
    connect(txtCodHotel, &QLineEdit::textChanged, this, [this] { txtCodHotel_Change(); });
    connect(cmbHotel, &QComboBox::activated, this, [this] { cmbHotel_Click(); });
    // This signal comes on each change of the text, typed or set by code, so muestraFicha has to
    // block it when it shows a stored concept.
    connect(CmbConceptos, &QComboBox::currentTextChanged, this, [this] { CmbConceptos_Change(); });
}

void frmPagos::construyeAcciones()
{
    auto *acciones = marco(*this, this, "FrameAcciones", "Acciones", 4440, 8520, 10680, 2160);
    struct Tecla
    {
        const char *nombre, *texto, *pista;
        TouchButton **b;
    };
    // The order here is the order on the screen: each key is 1500 to the right of the one before,
    // from 120 for bAlta to 9120 for bCerrar.
    const Tecla teclas[] = {
        { "bAlta", "Añadir", "Añadir Producto", &bAlta },
        { "bModificar", "Modificar", "Modificar Producto", &bModificar },
        { "bEliminar", "Eliminar", "Eliminar Producto", &bEliminar },
        { "bCopiar", "Copiar", "Copiar Pagos", &bCopiar },
        { "bAceptar", "Aceptar", "Aceptar", &bAceptar },
        { "bCancelar", "Cancelar", "Cancelar", &bCancelar },
        { "bCerrar", "Cerrar", "Cerrar", &bCerrar },
    };
    int left = 120;
    for (const Tecla &t : teclas) {
        *t.b = tecla(*this, acciones, t.nombre, t.texto, left, 360, 1380, 1560);
        (*t.b)->setToolTip(QString::fromUtf8(t.pista));
        left += 1500;
    }
    // Save and cancel stand where change and delete are, shown only while those are hidden.
    placeTwips(bAceptar, 120, 360, 1380, 1560);
    // The loop had left bAceptar at 6120 and bCancelar at 7620. Moved, they cover the places of
    // bAlta, at 120, and bModificar, at 1620.
    placeTwips(bCancelar, 1620, 360, 1380, 1560);
    connect(bAlta, &TouchButton::activated, this, [this] { bAlta_Click(); });
    connect(bModificar, &TouchButton::activated, this, [this] { bModificar_Click(); });
    connect(bEliminar, &TouchButton::activated, this, [this] { bEliminar_Click(); });
    connect(bCopiar, &TouchButton::activated, this, [this] { bCopiar_Click(); });
    connect(bAceptar, &TouchButton::activated, this, [this] { bAceptar_Click(); });
    connect(bCancelar, &TouchButton::activated, this, [this] { bCancelar_Click(); });
    connect(bCerrar, &TouchButton::activated, this, [this] { bCerrar_Click(); });
}

void frmPagos::construyeCopia()
{
    // The frame takes the same top left corner as dbGrid1 inside cGrid, so one is hidden whenever
    // the other is shown.
    fPagos = marco(*this, cGrid, "fPagos", "", 120, 1080, 3960, 3000);
    fPagos->setAutoFillBackground(true);
    rotulo(*this, fPagos, "Label6", "Actualización de Pagos", 120, 120, 3600);
    rotulo(*this, fPagos, "Label3", "Departamento Destino", 120, 600, 3600);
    bDptoIni = tecla(*this, fPagos, "bDptoIni", "...", 120, 960, 480, 400);
    cCodDptoIni = new Label(QStringLiteral("cCodDptoIni"), fPagos);
    cCodDptoIni->setFrameShape(QFrame::Panel);
    placeTwips(cCodDptoIni, 660, 980, 700, 360);
    cDptoIni = new Label(QStringLiteral("cDptoIni"), fPagos);
    cDptoIni->setFrameShape(QFrame::Panel);
    placeTwips(cDptoIni, 1420, 980, 2400, 360);
    auto *acciones = marco(*this, fPagos, "FrameCopia", "Acciones", 120, 1500, 3720, 1320);
    bCopiaFP = tecla(*this, acciones, "bCopiaFP", "Copiar", 120, 360, 1680, 780);
    Command2 = tecla(*this, acciones, "Command2", "Cerrar", 1920, 360, 1680, 780);
    fPagos->hide();
    connect(bDptoIni, &TouchButton::activated, this, [this] { bDptoIni_Click(); });
    connect(cDptoIni, &Label::clicked, this, [this] { bDptoIni_Click(); });
    connect(bCopiaFP, &TouchButton::activated, this, [this] { bCopiaFP_Click(); });
    // Leaves the copy without doing it: the frame goes and the list comes back.
    connect(Command2, &TouchButton::activated, this, [this] {
        fPagos->hide();
        dbGrid1->show();
    });
}

void frmPagos::muestraModal(Form *llamador)
{
    Forms::runOnce<frmPagos>(llamador);
}

// The department comes first, because leeLista reads it from cCodDpto. The two combos are filled
// before the list, so the values of the first method shown replace the choices made while filling
// them.
void frmPagos::onLoad()
{
    VentanaMantenimiento::ajustaPantalla(*this);
    dialogs::CargaDptoFormulario(this);
    // A blank department becomes 0, the same number that toInt would give leeLista for it, so the
    // caption shows what is really being queried.
    if (cCodDpto->caption().trimmed().isEmpty())
        cCodDpto->setCaption(QStringLiteral("0"));
    auto &db = terminal::ConexionBD();
    struct Fuente
    {
        QComboBox *combo;
        const char *sql;
    };
    // One combo's failure is reported and does not prevent the other from being filled.
    for (const Fuente &f : { Fuente { cmbHotel, "SELECT NOMHOTEL FROM Hoteles ORDER BY CODIGOHOT" },
             Fuente { CmbConceptos, "SELECT NOMBRE FROM PMS_CONCEPTOS ORDER BY ID" } }) {
        auto filas = db.query(QString::fromUtf8(f.sql));
        if (!filas.ok()) {
            common::MuestraFallo({}, filas.error(), QStringLiteral("Error: ") + filas.code());
            continue;
        }
        for (const QSqlRecord &r : *filas)
            f.combo->addItem(texto(r.value(0)));
        // The last one added is chosen, as a click on it would.
        if (f.combo->count() > 0) {
            f.combo->setCurrentIndex(f.combo->count() - 1);
            // Selecting by code does not emit activated, the signal cmbHotel is connected to, so
            // its handler is called by hand. CmbConceptos needs no such call, because it listens
            // to the change of text.
            if (f.combo == cmbHotel)
                cmbHotel_Click();
        }
    }
    leeLista();
    // The copy starts with the list's own department as its destination, and bCopiaFP_Click copies
    // nothing until another one is picked.
    cCodDptoIni->setCaption(cCodDpto->caption());
    cDptoIni->setCaption(cDpto->caption());
}

void frmPagos::onActivate()
{
    ActualizaBotonModelo();
}

// Reads the methods of the department in cCodDpto. A failed read is reported and the card is still
// brought into line with what Data1 holds, which also sets the change and delete keys.
void frmPagos::leeLista()
{
    Data1->setSource(data::ConsultaFormasPago(), { cCodDpto->caption().trimmed().toInt() });
    if (const Status s = Data1->refresh(); !s.ok())
        common::MuestraFallo({}, s.error(), QStringLiteral("Error: ") + s.code());
    MuestraFormaPago();
}

// The mode flags must be set before this call, as they decide where the cursor goes: the code in a
// new method, the description in a change, where the code is closed. Focus comes last because Qt
// gives none to a disabled control.
void frmPagos::MuestraModo(bool edita)
{
    m_ficha->CambiaModo(edita);
    if (edita)
        (m_ficha->lAlta ? static_cast<QWidget *>(cCódigo) : cDescripción)->setFocus();
}

// Passes muestraFicha a reader that answers 1 for CopiasImp and Null for any other column, then
// empties by hand what must not keep a trace of the last method.
void frmPagos::LimpiaFicha()
{
    // A new method starts from the table's defaults, never from the one shown before (a card
    // method would take a cash method's hotel code): the card as a row of Nulls shows it.
    muestraFicha(
        [](const char *c) { return qstrcmp(c, "CopiasImp") == 0 ? QVariant(1) : QVariant(); });
    cCódigo->clear();
    cDescripción->clear();
    cCódigoFront->clear();
    bTipo[0]->setChecked(true);
    bImagen->setChecked(false);
    bModelo->setIcon(QIcon());
    dialogs::ponTag(bModelo, QString());
    // Has to follow the clearing of the code and the description, because that change of text may
    // have made ActualizaBotonModelo write " - " as the caption.
    bModelo->setText(QString());
    cTicketE->setChecked(false);
    ImpTicket->setText(QStringLiteral("0"));
}

// Refreshes the button's caption, for example "5 - Efectivo", and the picture beside the mode
// label. Picture1 takes the path stored in the current row, not the one tagged on bModelo, so a
// picture just chosen reaches it when bAceptar_Click saves. Without a picture the button loses its
// icon.
void frmPagos::ActualizaBotonModelo()
{
    if (bImagen->isChecked()) {
        const QVariant ruta
            = Data1->currentRow() >= 0 ? Data1->value(QStringLiteral("RutaImagen")) : QVariant();
        const QIcon imagen = imagenDe(texto(ruta));
        Picture1->setPixmap(imagen.isNull() ? QPixmap() : imagen.pixmap(Picture1->size()));
    } else {
        bModelo->setIcon(QIcon());
    }
    bModelo->setText(cCódigo->text() + QStringLiteral(" - ") + cDescripción->text());
}

// Does not look at the mode, so a row move during an edit would replace what was typed; Data1 must
// stay still until the edit ends. With an empty list the change and delete keys go off, and the
// card itself is not touched.
void frmPagos::MuestraFormaPago()
{
    if (Data1->currentRow() < 0) {
        if (Data1->isEmpty()) {
            bEliminar->setEnabled(false);
            bModificar->setEnabled(false);
        }
        return;
    }
    muestraFicha([this](const char *columna) { return Data1->value(QLatin1String(columna)); });
    bEliminar->setEnabled(true);
    bModificar->setEnabled(true);
}

// Takes its values through a function and not from Data1, so the same code shows a stored row and
// the blank card of LimpiaFicha. Each column must therefore have a meaning for Null: a clear box,
// an empty text, or a zero.
void frmPagos::muestraFicha(const std::function<QVariant(const char *)> &v)
{
    // Goes before the description, whose change redraws the button's caption with the code it
    // finds here.
    cCódigo->setText(texto(v("IdCodFormaPago")));
    const QVariant tipo = v("Tipo");
    const int t = tipo.isNull() ? 0 : tipo.toInt();
    // A type outside the five buttons, such as 7 or -1, is shown as the first one.
    bTipo[size_t(t >= 0 && t < int(bTipo.size()) ? t : 0)]->setChecked(true);
    cDescripción->setText(texto(v("Descripcion")));
    cCódigoFront->setText(texto(v("Codigo_Front")));
    lcopiaImp->setText(texto(v("CopiasImp"), QStringLiteral("0")));
    const auto importe = Importe::fromVariant(v("ImporteTicket"), Importe());
    // An amount that cannot be converted is shown as zero instead of leaving the previous method's
    // figure.
    ImpTicket->setText(common::ImporteLlano(importe.ok() ? *importe : Importe()));
    cTicketE->setChecked(marcado(v("EsTicket")));
    cActuFront->setChecked(marcado(v("NoActuFront")));
    bImagen->setChecked(marcado(v("lImagen")));
    // With the detour off the paths are blanked even if the row has some, and a later save takes
    // those blanks from the boxes.
    if (marcado(v("DesvioRuta"))) {
        SiDesvio->setChecked(true);
        txtFrontInput2->setText(texto(v("cRutaInput")));
        txtFrontOutput2->setText(texto(v("cRutaOutput")));
        txtFrontPara2->setText(texto(v("cRutaPara")));
    } else {
        SiDesvio->setChecked(false);
        txtFrontInput2->clear();
        txtFrontOutput2->clear();
        txtFrontPara2->clear();
    }
    CheckPie->setChecked(marcado(v("ImprimePieTicket")));
    cTipoB->setChecked(marcado(v("EsTipoSociedad")));
    const QString ruta = texto(v("RutaImagen"));
    // The tag is what bAceptar_Click saves as the picture's path, so it is set even if the file is
    // missing and the icon stays empty.
    dialogs::ponTag(bModelo, ruta);
    bModelo->setIcon(imagenDe(ruta));
    if (marcado(v("DesvioPMSSQL"))) {
        SSDesvioHotel->setChecked(true);
        txtCodHotel->setText(texto(v("CodHotelDesvioPMS"), QStringLiteral("0")));
        // Changing the box's text already runs this through textChanged, but only if the text
        // differs. Two methods in a row with the same hotel would leave the combo unrefreshed
        // without the direct call.
        txtCodHotel_Change();
    } else {
        SSDesvioHotel->setChecked(false);
        txtCodHotel->setText(QStringLiteral("0"));
        const QSignalBlocker quieto(cmbHotel);
        // Comes after the code is set to 0, since that change may have written another text in the
        // combo through txtCodHotel_Change.
        cmbHotel->setCurrentText(kSinAsignarLista);
    }
    cAbreCajon->setChecked(marcado(v("NoAbrirCajonManual")));
    cPideChequeRegalo->setChecked(marcado(v("PideCodigoCheque")));
    txtCodPagoCloud->setText(texto(v("CODIGO_PMS_CLOUD"), QStringLiteral("0")));
    txtNomPagoCloud->setText(texto(v("nom_pms_cloud"), QStringLiteral("0")));
    CheckDesvioConcepto->setChecked(marcado(v("DesvioConceptoDpto")));
    {
        // With the signal free, CmbConceptos_Change would look the shown name up and overwrite
        // txtIdConcepto. Blocked, a stored id of 7 whose concept is no longer in the catalogue
        // remains 7, though the combo says nothing is assigned.
        const QSignalBlocker quieto(CmbConceptos);
        if (marcado(v("DesvioConceptoDpto"))) {
            const QString id = texto(v("IdCodConcepto"), QStringLiteral("0"));
            txtIdConcepto->setText(id);
            // The stored concept by its name, when the catalogue still has it.
            auto nombre = terminal::ConexionBD().scalar(
                QStringLiteral("SELECT NOMBRE FROM PMS_CONCEPTOS WHERE ID = ?"), { id });
            CmbConceptos->setCurrentText(nombre.ok() && nombre->isValid() && !nombre->isNull()
                    ? nombre->toString()
                    : kSinAsignarLista);
        } else {
            txtIdConcepto->setText(QStringLiteral("0"));
            CmbConceptos->setCurrentText(kSinAsignarLista);
        }
    }
    cAllInclusive->setChecked(marcado(v("Allinclusive")));
}

// Shows the name for the code as it changes, and the "nothing assigned" text if the lookup gives
// none. The round trip with cmbHotel_Click ends here, because setCurrentText does not emit
// activated and the combo's signals are blocked besides.
void frmPagos::txtCodHotel_Change()
{
    const QSignalBlocker quieto(cmbHotel);
    cmbHotel->setCurrentText(data::NombreHotelPorCodigo(txtCodHotel->text().trimmed())
                                 .valueOr(QStringLiteral("< Sin Asignar >")));
}

// Runs when the user picks a hotel, and from onLoad. Only the code is written; a name that leads
// to no code gives "0".
void frmPagos::cmbHotel_Click()
{
    const QString codigo
        = data::CodigoHotelPorNombre(cmbHotel->currentText()).valueOr(QString()).trimmed();
    txtCodHotel->setText(codigo.isEmpty() ? QStringLiteral("0") : codigo);
}

// Since the combo can be typed in, this runs on each keystroke, and the id stays "0" until the
// text leads to a concept.
void frmPagos::CmbConceptos_Change()
{
    const QString id
        = data::IdConceptoPMS(CmbConceptos->currentText()).valueOr(QString()).trimmed();
    txtIdConcepto->setText(id.isEmpty() ? QStringLiteral("0") : id);
}

void frmPagos::bArribaM_Click()
{
    Data1->anteriorLista();
}

void frmPagos::bAbajoM_Click()
{
    Data1->siguienteLista();
}

// The flags go first because MuestraModo reads lAlta to place the cursor. Data1 keeps its current
// row, which is where the list returns after the save.
void frmPagos::bAlta_Click()
{
    m_ficha->lAlta = true;
    m_ficha->lModificacion = false;
    LimpiaFicha();
    MuestraModo(true);
}

// The card already shows the current row, so only the flags and the mode change. bAceptar_Click
// later reads lModificacion to choose between updating and inserting.
void frmPagos::bModificar_Click()
{
    m_ficha->lModificacion = true;
    m_ficha->lAlta = false;
    MuestraModo(true);
}

// Works in stages: required boxes, length and ranges, conversion of the numbers, the save, and the
// return to the list. Each early return leaves the card in edit with the typed values, so the user
// can correct them and press again.
void frmPagos::bAceptar_Click()
{
    // Noted before the save, because the refresh that follows may lose the place. It is negative
    // when no row was current.
    const int posicion = Data1->currentRow();
    // Types 2, "Habitación", and 4, "Descuentos", may be saved without a front code; the other
    // three need one.
    const bool habitacionODescuento = bTipo[2]->isChecked() || bTipo[4]->isChecked();
    // Each entry is a condition, the notice with its title, and the box it concerns.
    const std::vector<Comprobacion> comprobaciones = {
        { [this] {
             bool ok = false;
             cCódigo->text().trimmed().toInt(&ok);
             return ok;
         },
            QStringLiteral("El código ha de ser numérico y es obligatorio..."),
            QStringLiteral("Error de código"), cCódigo },
        { [this] { return !cDescripción->text().trimmed().isEmpty(); },
            QStringLiteral("La Descripción es obligatoria..."),
            QStringLiteral("Error en la descripción"), cDescripción },
        { [&] { return habitacionODescuento || !cCódigoFront->text().trimmed().isEmpty(); },
            QStringLiteral("El Código de Front es obligatorio..."),
            QStringLiteral("Error en el código Front"), cCódigoFront },
    };
    if (!VentanaMantenimiento::compruebaFicha(comprobaciones))
        return;
    int tipo = 0;
    for (size_t i = 0; i < bTipo.size(); ++i)
        if (bTipo[i]->isChecked()) {
            tipo = int(i);
            break;
        }
    // Line breaks can arrive with pasted text. The result is written back to the box, so the card
    // shows exactly what is saved.
    cDescripción->setText(cDescripción->text().remove(QStringLiteral("\r\n")));
    // The limit applies to all types, also those that may leave the code blank, and counts the
    // text untrimmed: six letters pass, and so do not six letters and a space.
    if (!VentanaMantenimiento::compruebaFicha(
            { { [this] { return cCódigoFront->text().size() <= 6; },
                QStringLiteral("Error Código Front, no puede ser mayor de 6 carácteres!"),
                QStringLiteral("Error longitud Folio PMS"), nullptr } })
        || !VentanaMantenimiento::compruebaRangos(this))
        return;

    // The numbers of the card; one that is no number fails the save as a type mismatch.
    auto noConvierte = [](const QString &rotulo, const QString &t) {
        common::MuestraAviso(
            QStringLiteral("No se puede convertir «") + t + QStringLiteral("» de ") + rotulo,
            QStringLiteral("Error: 13"), kFalso);
    };
    bool okCopias = false;
    const QString copias = lcopiaImp->text().trimmed();
    const int nCopias = copias.toInt(&okCopias);
    // Blank text, letters and anything outside -32768 to 32767 are refused here. The narrower
    // range, 0 to 99, is set on the box itself and belongs to the range check above.
    if (!okCopias || nCopias < std::numeric_limits<qint16>::min()
        || nCopias > std::numeric_limits<qint16>::max()) {
        noConvierte(QStringLiteral("Nº Copias:"), lcopiaImp->text());
        return;
    }
    // Only a text that passes esNumero is converted. Any other becomes a failed result, so a badly
    // written number and an amount that does not fit end in the same notice.
    const auto importe = esNumero(ImpTicket->text())
        ? Importe::fromDouble(common::ConvierteNumero(ImpTicket->text()))
        : Result<Importe>::failure(QString());
    if (!importe.ok()) {
        noConvierte(QStringLiteral("Importe Ticket"), ImpTicket->text());
        return;
    }

    // From here on the card is only copied. The code needs no second test, as the first check has
    // already proved it a number.
    data::FichaFormaPago f;
    f.departamento = cCodDpto->caption().trimmed().toInt();
    f.codigo = cCódigo->text().trimmed().toInt();
    f.descripcion = cDescripción->text();
    f.codigoFront = cCódigoFront->text();
    f.tipo = tipo;
    f.imagen = bImagen->isChecked();
    f.copias = nCopias;
    f.esTicket = cTicketE->isChecked();
    f.importeTicket = *importe;
    f.noActuFront = cActuFront->isChecked();
    f.desvioRuta = SiDesvio->isChecked();
    f.rutaInput = txtFrontInput2->text();
    f.rutaOutput = txtFrontOutput2->text();
    f.rutaPara = txtFrontPara2->text();
    f.tipoSociedad = cTipoB->isChecked();
    f.rutaImagen = dialogs::tagControl(bModelo);
    f.piePagina = CheckPie->isChecked();
    f.desvioPMSSQL = SSDesvioHotel->isChecked();
    f.codigoHotel = txtCodHotel->text();
    f.noAbrirCajon = cAbreCajon->isChecked();
    f.pideCheque = cPideChequeRegalo->isChecked();
    // A blank cloud code is saved as "0", the same text muestraFicha shows for a Null.
    f.codigoCloud = txtCodPagoCloud->text().trimmed().isEmpty() ? QStringLiteral("0")
                                                                : txtCodPagoCloud->text();
    f.nombreCloud = txtNomPagoCloud->text();
    f.desvioConcepto = CheckDesvioConcepto->isChecked();
    f.idConcepto = txtIdConcepto->text();
    f.allInclusive = cAllInclusive->isChecked();
    DbError fallo;
    // The save runs inside guardaCambio, and an empty result means stopping here with the card
    // still open. The status says whether the save worked, while fallo brings back the detail that
    // the notices below need.
    const auto guardado = m_ficha->guardaCambio([&] {
        return data::GuardaFormaPago(terminal::ConexionBD(), f,
            m_ficha->lModificacion ? data::ModoFicha::Modificacion : data::ModoFicha::Alta, &fallo);
    });
    if (!guardado)
        return;
    if (const Status &s = *guardado; !s.ok()) {
        // The failures go from the particular to the general: a row that has been deleted, a busy
        // database, and then any other, reported with the code that was typed.
        if (VentanaMantenimiento::avisaRegistroEliminado(s))
            return;
        if (fallo.kind == DbErrorKind::Busy)
            common::MuestraAviso(DbError::userText(fallo.kind), QStringLiteral("Error"), kFalso);
        else
            VentanaMantenimiento::avisaFalloSentencia(fallo, cCódigo->text().trimmed());
        return;
    }
    // Takes the picture from the button, which already has the one just saved, while the row in
    // Data1 is still the old one until the refresh.
    Picture1->setPixmap(bModelo->icon().pixmap(Picture1->size()));
    if (const Status r = Data1->refresh(); !r.ok())
        common::MuestraFallo({}, r.error(), QStringLiteral("Error: ") + r.code());
    // Goes back to the former position, or to the last row if the list is now shorter: position 4
    // in a list of 3 rows becomes 2. After an addition this is the row that was current before,
    // not necessarily the new one. With no former position the card is simply brought up to date.
    if (posicion >= 0)
        Data1->moveTo(std::min(posicion, Data1->rowCount() - 1));
    else
        MuestraFormaPago();
    m_ficha->terminaEdicion();
    m_ficha->habilitaFilas(true);
}

// Reads the rows again before showing them, so the card returns to what the database holds and not
// to what was typed. With an empty list there is no row to go back to, and both steps are skipped.
void frmPagos::bCancelar_Click()
{
    cGrid->setEnabled(true);
    if (!Data1->isEmpty()) {
        if (const Status s = Data1->refresh(); !s.ok())
            common::MuestraFallo({}, s.error(), QStringLiteral("Error: ") + s.code());
        MuestraFormaPago();
    }
    m_ficha->terminaEdicion();
}

void frmPagos::bEliminar_Click()
{
    if (Data1->isEmpty())
        return;
    // A position past the end is first brought back to the last row; if there is still no current
    // row, nothing is asked or deleted.
    if (Data1->eof())
        Data1->moveLast();
    if (Data1->currentRow() < 0)
        return;
    const QString codigo = texto(Data1->value(QStringLiteral("IdCodFormaPago")));
    if (!VentanaMantenimiento::preguntaEliminar(
            QStringLiteral("¿Desea eliminar el registro: ") + codigo + u'?'))
        return;
    DbError fallo;
    const Status s = data::EliminaFormaPago(
        terminal::ConexionBD(), cCodDpto->caption().trimmed().toInt(), codigo.toInt(), &fallo);
    if (!s.ok()) {
        // Nothing was deleted: the card keeps the method.
        common::MuestraFallo({}, s.error(), s.code());
        return;
    }
    LimpiaFicha();
    if (const Status r = Data1->refresh(); !r.ok())
        common::MuestraFallo({}, r.error(), QStringLiteral("Error: ") + r.code());
    if (!Data1->isEmpty()) {
        // Moves to the second row, counting from 0, or to the first if it is the only one left:
        // with 5 rows the position is 1, with one row it is 0.
        Data1->moveTo(std::min(1, Data1->rowCount() - 1));
    } else {
        // With no rows left there is nowhere to move to, so the card's state is settled directly
        // and the row keys, arrows included, are switched off.
        MuestraFormaPago();
        m_ficha->habilitaFilas(false);
    }
}

void frmPagos::bCerrar_Click()
{
    close();
}

// The list's frame is closed during an edit, and this test keeps the department from changing
// under an open card. The picker works on cCodDpto, so the list is read again once it has closed.
void frmPagos::bDpto_Click()
{
    if (!cGrid->isEnabled())
        return;
    Forms::llamaModal<dialogs::frmDptos>(this, cCodDpto);
    Forms::unload<dialogs::frmDptos>();
    leeLista();
}

void frmPagos::bModelo_Click()
{
    dialogs::AbreDialogo(
        QStringLiteral("frmImag"), this, bModelo, [this](Form &d) { d.oControl2 = bModelo; });
    // An empty tag after the dialog means there is no picture. The box is then cleared, and its
    // handler is called by hand because setChecked does not emit clicked.
    if (dialogs::tagControl(bModelo).isEmpty()) {
        bImagen->setChecked(false);
        bImagen_Click();
    }
}

// The caption is first the description alone, and stays so without a picture. With one,
// ActualizaBotonModelo writes it again with the code in front: "Efectivo" becomes "5 - Efectivo".
void frmPagos::bImagen_Click()
{
    bModelo->setText(cDescripción->text());
    if (bImagen->isChecked())
        ActualizaBotonModelo();
    else
        bModelo->setIcon(QIcon());
}

// Opens nothing while the box is disabled, that is, while the detour is off. The current path is
// handed to the dialog, and the box keeps it if no file comes back.
void frmPagos::eligeFichero(TextField *destino, const QString &titulo)
{
    if (!destino->isEnabled())
        return;
    if (const auto ruta = dialogs::EligeFichero(this, titulo,
            QStringLiteral("Archivos dBase|*.dbf|"), destino->text(), QStringLiteral("DiálogoFic")))
        destino->setText(*ruta);
}

void frmPagos::Command1_Click()
{
    frCLOUD->consulta();
}

// The columns are read by position, the code first and the name second, so they depend on the
// order in the cloud frame's query. Without a current row the codes on the card are kept.
void frmPagos::Command6_Toma()
{
    RecordSet &r = *frCLOUD->Adodc1;
    if (r.currentRow() < 0)
        return;
    txtCodPagoCloud->setText(texto(r.valueAt(r.currentRow(), 0)));
    txtNomPagoCloud->setText(texto(r.valueAt(r.currentRow(), 1)));
}

// The list gives way to the copy frame, but the department header stays in view because it names
// the source of the copy.
void frmPagos::bCopiar_Click()
{
    dbGrid1->hide();
    fPagos->raise();
    fPagos->show();
    fDpto->show();
}

// Only the destination of the copy changes, so the list is not read again.
void frmPagos::bDptoIni_Click()
{
    Forms::llamaModal<dialogs::frmDptos>(this, cCodDptoIni);
    Forms::unload<dialogs::frmDptos>();
}

void frmPagos::bCopiaFP_Click()
{
    // The list's department is the source, the one picked in the frame the destination.
    const int origen = cCodDpto->caption().trimmed().toInt();
    const int destino = cCodDptoIni->caption().trimmed().toInt();
    // With the same department on both sides nothing is asked or copied, and the frame just
    // closes.
    if (origen != destino) {
        if (common::PreguntaMensaje(QStringLiteral("¿Desea copiar las Formas de Pago del Dpto: ")
                    + QString::number(origen) + QStringLiteral(" al Dpto:  ")
                    + QString::number(destino) + u'?',
                32, QStringLiteral("Copiar Formas de Pago"))
            != -1) {
            // Any answer other than -1 closes the whole window, not just the copy frame.
            close();
            return;
        }
        const Status s = data::CopiaFormasPago(terminal::ConexionBD(), origen, destino);
        if (s.ok())
            common::MuestraAviso(
                QStringLiteral("Proceso finalizado..."), QStringLiteral("Aviso"), kFalso);
        else
            common::MuestraFallo({}, s.error(), s.code());
    }
    // Reached after a good copy, a failed one or none at all. The list needs no new read, since it
    // shows the source department.
    dbGrid1->show();
    fPagos->hide();
}

} // namespace kuz::maintenance
