#include "maintenance/frmPara2.h"

#include "common/Avisos.h"
#include "dialogs/EligeFichero.h"
#include "dialogs/frmDptos.h"
#include "dialogs/frmNum.h"
#include "hotel/CargosPendientes.h"
#include "maintenance/EnlacesMantenimiento.h"
#include "maintenance/VentanaMantenimiento.h"
#include "platform/forms/Forms.h"
#include "platform/forms/Modal.h"
#include "terminal/Globals.h"
#include "terminal/TerminalParams.h"

#include <QEvent>
#include <QImageReader>
#include <QLabel>
#include <QPalette>

namespace kuz::maintenance {

using namespace platform;

namespace {

const QString kFalso = QStringLiteral("Falso");
const QString kFiltroDbf = QStringLiteral("Archivos dBase|*.dbf|");

// Places the controls of one tab or frame in twips of the dialog.
struct Hoja
{
    frmPara2 *f;
    QWidget *p;

    Label *rotulo(const QString &nombre, const QString &texto, int l, int t, int w) const
    {
        auto *r = new Label(nombre, p);
        r->setCaption(texto);
        f->placeTwips(r, l, t, w, 315);
        return r;
    }
    TextField *caja(const QString &nombre, int l, int t, int w) const
    {
        auto *c = new TextField(nombre, p);
        f->placeTwips(c, l, t - 30, w, 375);
        return c;
    }
    TouchButton *boton(
        const QString &nombre, const QString &texto, int l, int t, int w = 480, int h = 375) const
    {
        auto *b = new TouchButton(nombre, texto, p);
        f->placeTwips(b, l, t - 30, w, h);
        return b;
    }
    QGroupBox *marco(const QString &nombre, const QString &titulo, int l, int t, int w, int h) const
    {
        auto *m = new QGroupBox(titulo, p);
        m->setObjectName(nombre);
        f->placeTwips(m, l, t, w, h);
        return m;
    }
    Label *panel(const QString &nombre, int l, int t, int w) const
    {
        auto *r = new Label(nombre, p);
        f->placeTwips(r, l, t - 30, w, 375);
        r->setFrameShape(QFrame::Panel);
        r->setFrameShadow(QFrame::Sunken);
        return r;
    }
    QComboBox *lista(const QString &nombre, int l, int t, int w) const
    {
        auto *c = new QComboBox(p);
        c->setObjectName(nombre);
        c->setEditable(true);
        f->placeTwips(c, l, t - 30, w, 375);
        return c;
    }
    QCheckBox *marca(const QString &nombre, const QString &texto, int l, int t, int w) const
    {
        auto *c = new QCheckBox(texto, p);
        c->setObjectName(nombre);
        f->placeTwips(c, l, t, w, 315);
        return c;
    }
    Hoja en(QWidget *otro) const { return { f, otro }; }
};

} // namespace

frmPara2::frmPara2()
    : Form(QStringLiteral("frmPara2"))
{
    setWindowTitle(QStringLiteral("Parámetros del KUZ"));
    setSizeTwips(12300, 8940);

    SSTab1 = new QTabWidget(this);
    SSTab1->setObjectName(QStringLiteral("SSTab1"));
    SSTab1->setUsesScrollButtons(true);
    placeTwips(SSTab1, 120, 120, 12060, 7560);
    const char *pestañas[] = { "Front Office", "Secuencias", "Detalle Cabecera Ticket",
        "Parámetros Generales", "Parámetros ticket", "Parámetros Productos", "Parámetros Tarjetas",
        "Conexión Datisa", "Utilidades ", "Cajones Inteligentes", "Veri*Factu", "TicketBAI" };
    std::vector<QWidget *> paginas;
    for (const char *t : pestañas) {
        paginas.push_back(new QWidget(SSTab1));
        SSTab1->addTab(paginas.back(), QString::fromUtf8(t));
    }
    construyeFrontOffice(paginas[0]);
    construyeSecuencias(paginas[1]);
    construyeCabecera(paginas[2]);
    construyeGenerales(paginas[3]);
    construyeTicket(paginas[4]);
    construyeProductos(paginas[5]);
    construyeTarjetas(paginas[6]);
    construyeDatisa(paginas[7]);
    construyeUtilidades(paginas[8]);
    construyeCajones(paginas[9]);
    construyeVeriFactu(paginas[10]);
    construyeTicketBAI(paginas[11]);

    const Hoja h { this, this };
    QGroupBox *acciones
        = h.marco(QStringLiteral("Frame1"), QStringLiteral("Acciones"), 8940, 7740, 3240, 1080);
    const Hoja a = h.en(acciones);
    bAceptar = a.boton(QStringLiteral("bAceptar"), QStringLiteral("Aceptar"), 120, 330, 1440, 630);
    bCancelar
        = a.boton(QStringLiteral("bCancelar"), QStringLiteral("Cancelar"), 1680, 330, 1440, 630);
    connect(bAceptar, &TouchButton::activated, this, [this] { bAceptar_Click(); });
    connect(bCancelar, &TouchButton::activated, this, &QDialog::reject);
    conectaComandos();
    limitaCajas();
    vigila();
    pintaModoOffline(0);
}

void frmPara2::construyeFrontOffice(QWidget *p)
{
    const Hoja h { this, p };
    cActivoFrontSQL = h.marca(QStringLiteral("cActivoFrontSQL"),
        QStringLiteral("Activar Conexión Front Office SQL(Blanco)"), 240, 240, 6000);
    connect(cActivoFrontSQL, &QCheckBox::stateChanged, this, [this] { sigueFrontSQL(); });
    Frame2 = h.marco(QStringLiteral("Frame2"), QStringLiteral("Conexión con Front Office"), 240,
        660, 11400, 1980);
    const Hoja f = h.en(Frame2);
    struct Fichero
    {
        const char *rotulo, *texto, *caja, *boton, *titulo;
    };
    const Fichero ficheros[] = {
        { "Label4", "Parámetros:", "txtFrontPara", "bPara", "Parámetros del Front Office" },
        { "Label1", "Consulta:", "txtFrontInput", "bInput", "Consultas al Front Office" },
        { "Label2", "Actualización:", "txtFrontOutput", "bOutput",
            "Actualización del Front Office" },
    };
    int top = 420;
    for (const Fichero &x : ficheros) {
        Label *r
            = f.rotulo(QString::fromUtf8(x.rotulo), QString::fromUtf8(x.texto), 180, top, 1500);
        TextField *c = f.caja(QString::fromUtf8(x.caja), 1740, top, 8880);
        TouchButton *b = f.boton(QString::fromUtf8(x.boton), QStringLiteral("..."), 10680, top);
        for (QWidget *d :
            { static_cast<QWidget *>(b), static_cast<QWidget *>(c), static_cast<QWidget *>(r) })
            enlaza(d, c, Editor::Fichero, QString::fromUtf8(x.titulo), kFiltroDbf);
        top += 480;
    }
    Label *l6 = h.rotulo(QStringLiteral("Label6"), QStringLiteral("Dirección:"), 420, 2880, 1500);
    TextField *dir = h.caja(QStringLiteral("txtDirección"), 1980, 2880, 8880);
    TouchButton *bDir = h.boton(QStringLiteral("bDir"), QStringLiteral("..."), 10920, 2880);
    Label *l7 = h.rotulo(QStringLiteral("Label7"), QStringLiteral("N.I.F."), 420, 3360, 1500);
    TextField *nif = h.caja(QStringLiteral("txtNIF"), 1980, 3360, 3000);
    TouchButton *bNIF = h.boton(QStringLiteral("bNIF"), QStringLiteral("..."), 5040, 3360);
    for (QWidget *d :
        { static_cast<QWidget *>(bDir), static_cast<QWidget *>(dir), static_cast<QWidget *>(l6) })
        enlaza(d, dir, Editor::Alfabetico);
    for (QWidget *d :
        { static_cast<QWidget *>(bNIF), static_cast<QWidget *>(nif), static_cast<QWidget *>(l7) })
        enlaza(d, nif, Editor::Alfabetico);

    Command18
        = h.boton(QStringLiteral("Command18"), QStringLiteral("Orbanza.ini"), 420, 4080, 2400, 540);
    connect(Command18, &TouchButton::activated, this, [this] { Command18_Click(); });
    h.rotulo(QStringLiteral("Label60"), QStringLiteral("Copiar parámetros : "), 3120, 4140, 2400);
    Command25 = h.boton(QStringLiteral("Command25"), QStringLiteral("..."), 5520, 4080);
    connect(
        Command25, &TouchButton::activated, this, [this] { fIni->setVisible(!fIni->isVisible()); });
    fIni = h.marco(
        QStringLiteral("fIni"), QStringLiteral("Copiar parámetros : "), 240, 4800, 11400, 1980);
    const Hoja c = h.en(fIni);
    c.rotulo(QStringLiteral("Label61"), QStringLiteral("Lista IDKUZS actuales:"), 180, 420, 2700);
    CmbIDKUZ = c.lista(QStringLiteral("CmbIDKUZ"), 2940, 420, 2400);
    c.rotulo(QStringLiteral("Label62"), QStringLiteral("IDKUZ nuevo:"), 180, 960, 2700);
    txtIDKUZnuevo = c.caja(QStringLiteral("txtIDKUZnuevo"), 2940, 960, 2400);
    Command30 = c.boton(
        QStringLiteral("Command30"), QStringLiteral("Borrar IDKUZ"), 5700, 390, 2400, 540);
    Command31
        = c.boton(QStringLiteral("Command31"), QStringLiteral("Copiar"), 5700, 990, 2400, 540);
    fIni->hide();
}

void frmPara2::construyeSecuencias(QWidget *p)
{
    const Hoja h { this, p };
    QGroupBox *cajon
        = h.marco(QStringLiteral("Frame3"), QStringLiteral("Cajón"), 240, 240, 11400, 1080);
    const Hoja c = h.en(cajon);
    c.rotulo(QStringLiteral("Label8"), QStringLiteral("Puerto :"), 180, 420, 900);
    c.lista(QStringLiteral("cPuerto"), 1140, 420, 1500);
    Label *l5 = c.rotulo(
        QStringLiteral("Label5"), QStringLiteral("Secuencia del Cajón:"), 2760, 420, 2640);
    TextField *sec = c.caja(QStringLiteral("cCajón"), 5460, 420, 5100);
    TouchButton *bAlfa = c.boton(QStringLiteral("bAlfa"), QStringLiteral("..."), 10680, 420);
    for (QWidget *d :
        { static_cast<QWidget *>(bAlfa), static_cast<QWidget *>(sec), static_cast<QWidget *>(l5) })
        enlaza(d, sec, Editor::Alfabetico);

    QGroupBox *visor
        = h.marco(QStringLiteral("Frame4"), QStringLiteral("Visor"), 240, 1440, 11400, 1560);
    const Hoja v = h.en(visor);
    struct Linea
    {
        const char *puerto, *rotulo, *texto, *caja, *boton;
    };
    const Linea lineas[] = {
        { "cPtoEnt", "Label9", "Secuencia Entrada  Cobro:", "cSecEnt", "Command1" },
        { "cPtoSal", "Label10", "Secuencia Salida   Cobro:", "cSecSal", "Command2" },
    };
    int top = 420;
    for (const Linea &x : lineas) {
        v.rotulo(
            QStringLiteral("Label%1").arg(x.puerto), QStringLiteral("Puerto :"), 180, top, 900);
        v.lista(QString::fromUtf8(x.puerto), 1140, top, 1500);
        v.rotulo(QString::fromUtf8(x.rotulo), QString::fromUtf8(x.texto), 2760, top, 2640);
        TextField *caja = v.caja(QString::fromUtf8(x.caja), 5460, top, 5100);
        enlaza(v.boton(QString::fromUtf8(x.boton), QStringLiteral("..."), 10680, top), caja,
            Editor::Alfabetico);
        top += 540;
    }

    struct Numero
    {
        const char *rotulo, *texto, *caja, *boton;
    };
    const Numero numeros[] = {
        { "Label3", "Cambio del Euro:", "txtEuro", "bNum" },
        { "Label11", "Importe Dto MP", "txtMP", "Command3" },
        { "Label12", "Articulo Desay.", "ArtDes", "Command4" },
        { "Label13", "Familia Desay.", "FamDes", "Command5" },
    };
    top = 3240;
    for (const Numero &x : numeros) {
        Label *r
            = h.rotulo(QString::fromUtf8(x.rotulo), QString::fromUtf8(x.texto), 420, top, 2200);
        TextField *caja = h.caja(QString::fromUtf8(x.caja), 2700, top, 1800);
        TouchButton *b = h.boton(QString::fromUtf8(x.boton), QStringLiteral("..."), 4560, top);
        enlaza(b, caja, Editor::Numerico);
        if (caja->objectName() == u"txtEuro") {
            txtEuro = caja;
            enlaza(caja, caja, Editor::Numerico);
            enlaza(r, caja, Editor::Numerico);
        }
        top += 540;
    }
    txtEuro->setText(QStringLiteral("0,00"));
    p->findChild<TextField *>(QStringLiteral("txtMP"))->setText(QStringLiteral("0,00"));
    txtEuro->installEventFilter(this);
}

void frmPara2::construyeCabecera(QWidget *p)
{
    const Hoja h { this, p };
    for (int i = 0; i < 6; ++i) {
        const int top = 360 + i * 600;
        h.rotulo(QStringLiteral("lblLinea(%1)").arg(i), QStringLiteral("Linea %1 :").arg(i + 1),
            420, top, 1200);
        txtlinTicket.set(i, h.caja(QStringLiteral("txtlinTicket(%1)").arg(i), 1680, top, 9000));
        TouchButton *b
            = h.boton(QStringLiteral("blin%1").arg(i + 1), QStringLiteral("..."), 10740, top);
        enlaza(b, txtlinTicket(i), Editor::Alfabetico);
        enlaza(txtlinTicket(i), txtlinTicket(i), Editor::Alfabetico);
    }
    bEliminar = h.boton(
        QStringLiteral("bEliminar"), QStringLiteral("Eliminar líneas"), 8940, 4080, 2280, 540);
    connect(bEliminar, &TouchButton::activated, this, [this] { bEliminar_Click(); });
}

void frmPara2::construyeGenerales(QWidget *p)
{
    const Hoja h { this, p };
    h.rotulo(QStringLiteral("Label14"), QStringLiteral("Nombre Hotel"), 240, 240, 2100);
    h.caja(QStringLiteral("txtNomHotel"), 2400, 240, 5400);
    h.rotulo(QStringLiteral("Label15"), QStringLiteral("Fecha Compactada"), 240, 720, 2100);
    h.caja(QStringLiteral("txtCompac"), 2400, 720, 1800);
    h.rotulo(QStringLiteral("Label18"), QStringLiteral("Imagen Bloqueo :"), 240, 1200, 2100);
    txtImagenBloq = h.caja(QStringLiteral("txtImagenBloq"), 2400, 1200, 4980);
    TouchButton *bImagen
        = h.boton(QStringLiteral("bImagenRuta"), QStringLiteral("..."), 7440, 1200);
    connect(bImagen, &TouchButton::activated, this, [this] { bImagenRuta_Click(); });
    txtImagenBloq->installEventFilter(this);
    h.rotulo(
        QStringLiteral("Label19"), QStringLiteral("Secuencia Logo Impresora :"), 240, 1680, 2880);
    h.caja(QStringLiteral("cSecLogo"), 3180, 1680, 4620);

    QGroupBox *contador = h.marco(QStringLiteral("Frame5"),
        QStringLiteral("Para hoteles que quieran imprimir primero Albaran y luego Factura :"), 240,
        2160, 7560, 900);
    const Hoja c = h.en(contador);
    c.rotulo(QStringLiteral("Label20"), QStringLiteral("Nº Ticket"), 180, 420, 1200);
    txtTicket = c.caja(QStringLiteral("txtTicket"), 1440, 420, 1500);
    c.rotulo(QStringLiteral("Label21"), QStringLiteral("Nº Albaran"), 3300, 420, 1200);
    txtAlbaran = c.caja(QStringLiteral("txtAlbaran"), 4560, 420, 1500);

    struct Par
    {
        const char *marco, *titulo, *familia, *articulo;
    };
    const Par pares[] = {
        { "Frame6", "Artículo utilizado para la División de Mesa", "txtFamilia", "txtArticulo" },
        { "Frame7", "Artículo utilizado para los mensajes de los platos en cocina",
            "txtFamiliaMensaje", "txtProductoMensaje" },
    };
    int top = 3180;
    for (const Par &x : pares) {
        QGroupBox *m
            = h.marco(QString::fromUtf8(x.marco), QString::fromUtf8(x.titulo), 240, top, 7560, 900);
        const Hoja d = h.en(m);
        d.rotulo(
            QStringLiteral("lFam%1").arg(x.marco), QStringLiteral("Familia :"), 180, 420, 1200);
        TextField *fam = d.caja(QString::fromUtf8(x.familia), 1440, 420, 1500);
        d.rotulo(
            QStringLiteral("lArt%1").arg(x.marco), QStringLiteral("Artículo :"), 3300, 420, 1200);
        TextField *art = d.caja(QString::fromUtf8(x.articulo), 4560, 420, 1500);
        enlaza(fam, fam, Editor::Numerico);
        enlaza(art, art, Editor::Numerico);
        top += 1020;
    }
    txtFamilia = p->findChild<TextField *>(QStringLiteral("txtFamilia"));
    txtArticulo = p->findChild<TextField *>(QStringLiteral("txtArticulo"));

    Command8 = h.boton(
        QStringLiteral("Command8"), QStringLiteral("Editar ORBANZA.INI"), 8160, 240, 3480, 600);
    Command9 = h.boton(
        QStringLiteral("Command9"), QStringLiteral("Teclado Virtual"), 8160, 960, 3480, 600);
    Command12 = h.boton(
        QStringLiteral("Command12"), QStringLiteral("Conectar TeamViewer"), 8160, 1680, 3480, 600);
    connect(Command8, &TouchButton::activated, this, [this] { Command8_Click(); });
    connect(Command9, &TouchButton::activated, this, [this] { Command9_Click(); });
    connect(Command12, &TouchButton::activated, this, [this] { Command12_Click(); });
}

void frmPara2::construyeTicket(QWidget *p)
{
    const Hoja h { this, p };
    QGroupBox *saludos = h.marco(
        QStringLiteral("Frame8"), QStringLiteral("Saludos Ticket"), 240, 120, 11400, 4560);
    const Hoja s = h.en(saludos);
    struct Saludo
    {
        const char *rotulo, *texto, *boton;
    };
    const Saludo saludosT[] = {
        { "Label22", "Saludo en Español :", "Command7" },
        { "Label16", "Saludo en Inglés :", "Command6" },
        { "Label23", "Saludos en Alemán :", "Command11" },
        { "Label17", "Saludo en Vasco :", "Command10" },
    };
    for (int i = 0; i < 4; ++i) {
        const Saludo &x = saludosT[i];
        const int top = 300 + i * 840;
        Label *r
            = s.rotulo(QString::fromUtf8(x.rotulo), QString::fromUtf8(x.texto), 180, top, 3000);
        TextField *caja
            = s.caja(QStringLiteral("SaludoTicket(%1)").arg(i + 1), 180, top + 330, 10320);
        enlaza(s.boton(QString::fromUtf8(x.boton), QStringLiteral("..."), 10620, top + 330), caja,
            Editor::Alfabetico);
        // The four captions open their greeting alike.
        enlaza(r, caja, Editor::Alfabetico);
    }
    s.rotulo(QStringLiteral("Label24"), QStringLiteral("Descripción del Donativo en el Ticket:"),
        180, 3720, 4200);
    TextField *donativo = s.caja(QStringLiteral("txtDonativo"), 4440, 3720, 6060);
    enlaza(s.boton(QStringLiteral("Command15"), QStringLiteral("..."), 10620, 3720), donativo,
        Editor::Alfabetico);
    enlaza(donativo, donativo, Editor::Alfabetico);

    QGroupBox *mesas = h.marco(
        QStringLiteral("Frame9"), QStringLiteral("Tiempo Act. Mesas"), 240, 4800, 5520, 900);
    const Hoja m = h.en(mesas);
    m.rotulo(QStringLiteral("Label25"), QStringLiteral("Tiempo Actualiza:"), 180, 420, 2100);
    m.caja(QStringLiteral("txtTiempoMesas"), 2340, 420, 1500);
    m.boton(QStringLiteral("Command14"), QStringLiteral("..."), 3900, 420);
    QGroupBox *comanda = h.marco(
        QStringLiteral("Frame10"), QStringLiteral("Comanda cocina"), 6120, 4800, 5520, 900);
    const Hoja c = h.en(comanda);
    c.rotulo(QStringLiteral("Label26"), QStringLiteral("Nº Lineas blanco"), 180, 420, 2100);
    TextField *blancas = c.caja(QStringLiteral("txtnLineasBlanco"), 2340, 420, 1500);
    enlaza(c.boton(QStringLiteral("Command17"), QStringLiteral("..."), 3900, 420), blancas,
        Editor::Numerico);
    enlaza(blancas, blancas, Editor::Numerico);
}

void frmPara2::construyeProductos(QWidget *p)
{
    const Hoja h { this, p };
    for (int i = 0; i < 9; ++i) {
        const int top = 240 + i * 480;
        h.rotulo(QStringLiteral("lTarifa%1").arg(i), QStringLiteral("Texto Tarifa %1").arg(i), 240,
            top, 1800);
        TextField *caja = h.caja(QStringLiteral("txtTarifa%1").arg(i), 1920, top, 3000);
        enlaza(h.boton(QStringLiteral("bTextoT%1").arg(i), QStringLiteral("..."), 4980, top), caja,
            Editor::Alfabetico);
        enlaza(caja, caja, Editor::Alfabetico);
    }

    fDpto = h.marco(QStringLiteral("fDpto"), QString(), 5640, 120, 6000, 900);
    const Hoja d = h.en(fDpto);
    lDpto = d.rotulo(QStringLiteral("lDpto"), QStringLiteral("Departamento"), 120, 120, 1800);
    bDpto = d.boton(QStringLiteral("bDpto"), QStringLiteral("..."), 5400, 420);
    cCodDpto = d.panel(QStringLiteral("cCodDpto"), 120, 450, 900);
    cCodDpto->setToolTip(QStringLiteral("Seleccione Departamento"));
    cDpto = d.panel(QStringLiteral("cDpto"), 1080, 450, 4200);
    cDpto->setCaption(QStringLiteral("Todos"));
    connect(bDpto, &TouchButton::activated, this, [this] { abreDptos(cCodDpto); });
    connect(lDpto, &Label::clicked, this, [this] { abreDptos(cCodDpto); });
    connect(cDpto, &Label::clicked, this, [this] { abreDptos(cCodDpto); });
    connect(cCodDpto, &Label::clicked, this, [this] {
        cCodDpto->setCaption(QString());
        cDpto->setCaption(QStringLiteral("Todos"));
    });

    bGeneraTodo = h.boton(QStringLiteral("bGeneraTodo"),
        QStringLiteral("Generar los Paneles a partir de las Familias y los Articulos"), 5640, 1200,
        6000, 840);
    QGroupBox *incremento = h.marco(QStringLiteral("Frame11"), QString(), 5640, 2160, 6000, 900);
    const Hoja i = h.en(incremento);
    i.rotulo(QStringLiteral("Label27"), QStringLiteral("Incrementar un "), 120, 360, 1800);
    nPorcen = i.caja(QStringLiteral("nPorcen"), 1920, 360, 1200);
    i.rotulo(QStringLiteral("Label28"), QStringLiteral("%"), 3180, 360, 300);
    Command13
        = i.boton(QStringLiteral("Command13"), QStringLiteral("Aplicar"), 3600, 300, 1320, 480);
    enlaza(nPorcen, nPorcen, Editor::Numerico);
}

void frmPara2::construyeTarjetas(QWidget *p)
{
    const Hoja h { this, p };
    QGroupBox *m = h.marco(QStringLiteral("Frame12"), QStringLiteral("Lectura Tarjeta Habitación:"),
        240, 240, 6600, 1920);
    const Hoja t = h.en(m);
    struct Campo
    {
        const char *rotulo, *texto, *caja, *boton;
    };
    const Campo campos[] = {
        { "Label29", "Longitud Hab.", "txtlongHab", "bLonghab" },
        { "Label30", "Inicio Carácter:", "txtIniCarac", "bIniCarac" },
        { "Label31", "Fin Carácter:", "txtFinCarac", "bFinCarac" },
    };
    int top = 420;
    for (const Campo &x : campos) {
        t.rotulo(QString::fromUtf8(x.rotulo), QString::fromUtf8(x.texto), 180, top, 2100);
        TextField *caja = t.caja(QString::fromUtf8(x.caja), 2340, top, 1500);
        enlaza(t.boton(QString::fromUtf8(x.boton), QStringLiteral("..."), 3900, top), caja,
            Editor::Alfabetico);
        top += 480;
    }
}

void frmPara2::construyeDatisa(QWidget *p)
{
    const Hoja h { this, p };
    QGroupBox *m = h.marco(QStringLiteral("Frame13"),
        QStringLiteral("Importación Fichero Articulos:"), 240, 240, 11400, 2400);
    const Hoja d = h.en(m);
    d.rotulo(QStringLiteral("Label32"), QStringLiteral("Ruta Fichero:"), 180, 420, 1500);
    TextField *ruta = d.caja(QStringLiteral("txtArticulosDatisa"), 1740, 420, 8880);
    enlaza(d.boton(QStringLiteral("Command16"), QStringLiteral("..."), 10680, 420), ruta,
        Editor::Fichero, QStringLiteral("Selecciona el fichero de Articulos"),
        QStringLiteral("Archivos texto|*.txt|Todos|*.*|"));
    btnImportar = d.boton(QStringLiteral("btnImportar"),
        QStringLiteral("Iniciar Importación Articulos"), 180, 1020, 3600, 600);
    auto *barra = new QProgressBar(m);
    barra->setObjectName(QStringLiteral("ProgressBar1"));
    placeTwips(barra, 3960, 1080, 7200, 420);
}

void frmPara2::construyeUtilidades(QWidget *p)
{
    const Hoja h { this, p };
    lbActivadoModoOffline = h.panel(QStringLiteral("lbActivadoModoOffline"), 240, 270, 720);
    placeTwips(lbActivadoModoOffline, 240, 240, 720, 720);
    lbActivadoModoOffline->setAutoFillBackground(true);
    Command24 = h.boton(QStringLiteral("Command24"), QString(), 1080, 270, 10560, 720);
    connect(Command24, &TouchButton::activated, this, [this] { Command24_Click(); });

    QGroupBox *copia = h.marco(QStringLiteral("Frame14"),
        QStringLiteral("Copiar Tarifas de un departamento a otro"), 240, 1200, 11400, 2040);
    const Hoja c = h.en(copia);
    QGroupBox *origen = c.marco(QStringLiteral("Frame15"), QString(), 120, 300, 4500, 1620);
    const Hoja o = c.en(origen);
    o.rotulo(QStringLiteral("Label54"), QStringLiteral("Departamento Origen"), 120, 180, 2700);
    Command21 = o.boton(QStringLiteral("Command21"), QStringLiteral("..."), 3900, 180);
    cCodDpto1 = o.panel(QStringLiteral("cCodDpto1"), 120, 660, 900);
    cCodDpto1->setToolTip(QStringLiteral("Seleccione Departamento"));
    cNomDpto = o.panel(QStringLiteral("cNomDpto"), 120, 1140, 4260);
    QGroupBox *destino = c.marco(QStringLiteral("Frame16"), QString(), 4740, 300, 4500, 1620);
    const Hoja d = c.en(destino);
    d.rotulo(QStringLiteral("Label49"), QStringLiteral("Departamento Destino"), 120, 180, 2700);
    bDpto2 = d.boton(QStringLiteral("bDpto2"), QStringLiteral("..."), 3900, 180);
    cCodDpto2 = d.panel(QStringLiteral("cCodDpto2"), 120, 660, 900);
    cCodDpto2->setToolTip(QStringLiteral("Seleccione Departamento"));
    cNomDpto2 = d.panel(QStringLiteral("cNomDpto2"), 120, 1140, 4260);
    QGroupBox *acciones
        = c.marco(QStringLiteral("Frame17"), QStringLiteral("Acciones"), 9360, 300, 1920, 1620);
    Command20 = c.en(acciones).boton(
        QStringLiteral("Command20"), QStringLiteral("Copiar"), 180, 480, 1560, 720);
    connect(Command21, &TouchButton::activated, this, [this] { abreDptos(cCodDpto1); });
    connect(bDpto2, &TouchButton::activated, this, [this] { abreDptos(cCodDpto2); });

    QGroupBox *excel = h.marco(QStringLiteral("Frame18"),
        QStringLiteral("Actualizar productos desde EXCEL"), 240, 3360, 11400, 1920);
    const Hoja e = h.en(excel);
    e.rotulo(QStringLiteral("Label57"), QStringLiteral("Ruta del archivo excel:"), 180, 420, 2400);
    cRutaExcel = e.caja(QStringLiteral("cRutaExcel"), 2640, 420, 7980);
    btnexcel = e.boton(QStringLiteral("btnexcel"), QStringLiteral("..."), 10680, 420);
    btnActuExcel = e.boton(
        QStringLiteral("btnActuExcel"), QStringLiteral("Actualizar"), 180, 1020, 2400, 600);
    ProgressBar2 = new QProgressBar(excel);
    ProgressBar2->setObjectName(QStringLiteral("ProgressBar2"));
    placeTwips(ProgressBar2, 2760, 1080, 8400, 420);
    enlaza(btnexcel, cRutaExcel, Editor::Fichero, QStringLiteral("Consultas ficheros productos"),
        QStringLiteral("Archivos Excel (*.xlsx)|*.xlsx|Otros Excel (*.xls)|*.xls|"));
}

void frmPara2::construyeCajones(QWidget *p)
{
    const Hoja h { this, p };
    QGroupBox *m = h.marco(QStringLiteral("Frame19"),
        QStringLiteral("Configuración AZKOYEN (cashlogy)"), 240, 240, 11400, 1920);
    const Hoja c = h.en(m);
    struct Carpeta
    {
        const char *rotulo, *texto, *caja, *boton;
    };
    const Carpeta carpetas[] = {
        { "Label33", "Peticiones:", "txtRutaPeticionCashlogy", "Command19" },
        { "Label34", "Respuestas:", "txtRutaRespuestaCashlogy", "Command22" },
        { "Label35", "Salvaguarda:", "txtRutaGuardadoCashlogy", "Command23" },
    };
    int top = 420;
    for (const Carpeta &x : carpetas) {
        c.rotulo(QString::fromUtf8(x.rotulo), QString::fromUtf8(x.texto), 180, top, 1500);
        TextField *caja = c.caja(QString::fromUtf8(x.caja), 1740, top, 8880);
        enlaza(c.boton(QString::fromUtf8(x.boton), QStringLiteral("..."), 10680, top), caja,
            Editor::Alfabetico);
        top += 480;
    }
}

void frmPara2::construyeVeriFactu(QWidget *p)
{
    const Hoja h { this, p };
    h.rotulo(QStringLiteral("Label36"), QStringLiteral("MasterKey contraseña:"), 240, 240, 2700);
    h.caja(QStringLiteral("txtMasterKey"), 3000, 240, 6000)->setEchoMode(QLineEdit::Password);
    h.rotulo(QStringLiteral("Label37"), QStringLiteral("Property Hash"), 240, 720, 2700);
    h.caja(QStringLiteral("txtPropertyHash"), 3000, 720, 6000);
    h.rotulo(QStringLiteral("Label38"), QStringLiteral("Project Hash"), 240, 1200, 2700);
    h.caja(QStringLiteral("txtProjectHash"), 3000, 1200, 6000);
    QGroupBox *m = h.marco(QStringLiteral("Frame20"), QStringLiteral("Empresa Sujeta a VeriFactu"),
        240, 1680, 6000, 900);
    const Hoja v = h.en(m);
    v.marca(QStringLiteral("cTest_Verifactu"), QStringLiteral("Modo Pruebas"), 180, 420, 2400);
    v.marca(QStringLiteral("cActivo_Verifactu"), QStringLiteral("Activado"), 3000, 420, 2400);
}

void frmPara2::construyeTicketBAI(QWidget *p)
{
    const Hoja h { this, p };
    QGroupBox *m = h.marco(QStringLiteral("Frame21"), QStringLiteral("Empresa Sujeta a TicketBai"),
        240, 120, 3000, 700);
    cActivadoTBAI = h.en(m).marca(
        QStringLiteral("cActivadoTBAI"), QStringLiteral("Activado"), 180, 330, 2400);
    struct Campo
    {
        const char *caja, *texto;
        int fila, columna;
    };
    const Campo campos[] = {
        { "TBAIServer", "Servidor Comunicación", 0, 0 },
        { "TBAIPuerto", "Puerto Comunicación", 0, 1 },
        { "TBAIRazon", "Razón Social", 1, 0 },
        { "TBAINif", "NIF", 1, 1 },
        { "TBAINombreSoftware", "Nombre del software de facturación TBAI", 2, 0 },
        { "TBAIVersion", "Versión del software de facturación TBAI", 2, 1 },
        { "TBAINumSerie", "Número de serie del dispositivo", 3, 0 },
        { "TBAILicencia", "Licencia TBAI", 3, 1 },
        { "TBAINifSoftware", "NIF Software", 4, 0 },
        { "TBAIIndiceCert", "Indice Certificado", 4, 1 },
    };
    for (const Campo &x : campos) {
        const int l = 240 + x.columna * 4020;
        const int top = 960 + x.fila * 780;
        h.rotulo(QStringLiteral("l%1").arg(x.caja), QString::fromUtf8(x.texto), l, top, 4080);
        h.caja(QString::fromUtf8(x.caja), l, top + 330, 3840);
    }
    p->findChild<TextField *>(QStringLiteral("TBAIPuerto"))->setText(QStringLiteral("4440"));
    p->findChild<TextField *>(QStringLiteral("TBAIIndiceCert"))->setText(QStringLiteral("1"));
    h.rotulo(QStringLiteral("lTBAIHacienda"), QStringLiteral("Hacienda Foral "), 240, 4860, 4080);
    TBAIHacienda = h.lista(QStringLiteral("TBAIHacienda"), 240, 5190, 3960);
    TBAIHacienda->addItems({ QStringLiteral("1 - Gipuzkoa"), QStringLiteral("2 - Bizcaya"),
        QStringLiteral("3 - Araba") });
    TBAIHacienda->setEditText(QStringLiteral("Álava, Bizkaia y Gipuzkoa"));
    const char *marcas[][2] = { { "cGrabaXML", "Grabar XML sin firmar" },
        { "cEnviaHacienda", "Enviar Tickets a la Hacienda Floral" }, { "TBAIModo", "Modo Pruebas" },
        { "cEnviaSerieTicketBai", "Enviar Serie Factura" } };
    int top = 960;
    for (const auto &x : marcas) {
        h.marca(QString::fromUtf8(x[0]), QString::fromUtf8(x[1]), 8340, top, 3360);
        top += 480;
    }
    auto *picture = new QLabel(p);
    picture->setObjectName(QStringLiteral("Picture1"));
    picture->setText(QStringLiteral("TicketBAI"));
    picture->setAlignment(Qt::AlignCenter);
    picture->setFrameShape(QFrame::Box);
    placeTwips(picture, 8640, 3000, 2880, 1200);
    Command29 = h.boton(QStringLiteral("Command29"), QStringLiteral("Test"), 8640, 4500, 2880, 720);
    connect(Command29, &TouchButton::activated, this, [this] { Command29_Click(); });
}

void frmPara2::enlaza(QWidget *disparador, QWidget *destino, Editor editor, const QString &titulo,
    const QString &filtro)
{
    m_enlaces.push_back({ disparador, destino, editor, titulo, filtro });
    if (auto *b = qobject_cast<TouchButton *>(disparador)) {
        const size_t i = m_enlaces.size() - 1;
        connect(b, &TouchButton::activated, this, [this, i] { abre(m_enlaces[i]); });
    } else {
        disparador->installEventFilter(this);
    }
}

bool frmPara2::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonPress) {
        if (watched == txtImagenBloq) {
            bImagenRuta_Click();
            return true;
        }
        for (const Enlace &e : m_enlaces)
            if (e.disparador == watched && e.disparador->isEnabled()) {
                abre(e);
                return true;
            }
    } else if (event->type() == QEvent::FocusOut && watched == txtEuro) {
        txtEuro_LostFocus();
    }
    return Form::eventFilter(watched, event);
}

void frmPara2::abre(const Enlace &e)
{
    switch (e.editor) {
    case Editor::Numerico:
        Forms::llamaModal<dialogs::frmNum>(this, e.destino);
        Forms::unload<dialogs::frmNum>();
        break;
    case Editor::Alfabetico:
        VentanaMantenimiento::tecladoEn(this, e.destino);
        break;
    case Editor::Fichero:
        eligeFichero(e.destino, e.titulo, e.filtro);
        break;
    }
}

bool frmPara2::eligeFichero(QWidget *destino, const QString &titulo, const QString &filtro)
{
    const auto ruta = dialogs::EligeFichero(this, titulo, filtro, m_ultimoFichero);
    if (!ruta)
        return false;
    m_ultimoFichero = *ruta;
    setControlValue(destino, *ruta);
    return true;
}

void frmPara2::bEliminar_Click()
{
    if (common::PreguntaMensaje(QStringLiteral("¿Desea eliminar todas las líneas?"), 32,
            QStringLiteral("Eliminar Registro"))
        != -1)
        return;
    for (int i = 0; i < txtlinTicket.count(); ++i)
        txtlinTicket(i)->clear();
}

void frmPara2::bImagenRuta_Click()
{
    if (!eligeFichero(txtImagenBloq, QStringLiteral("Seleccione Ruta Imagen"),
            QStringLiteral("Imágenes (*.bmp;*.gif;*.jpg)|*.bmp;*.ico;*.jpg")))
        return;
    // The preview shows at once; a file that is no picture keeps the old logo.
    QImageReader lector(txtImagenBloq->text());
    if (!lector.canRead()) {
        common::MuestraAviso(QStringLiteral("Imagen no válida: ") + lector.errorString(),
            QStringLiteral("Error: 481"), kFalso);
        return;
    }
    if (const auto &muestra = enlacesMantenimiento().muestraLogoMenu)
        muestra(txtImagenBloq->text());
}

void frmPara2::abreDptos(Label *destino)
{
    auto *picker = Forms::get<dialogs::frmDptos>();
    picker->moveTwips(leftTwips() + lDpto->x() * kTwipsPerPixel + 100,
        topTwips() + (lDpto->y() + lDpto->height()) * kTwipsPerPixel);
    Forms::llamaModal<dialogs::frmDptos>(this, destino);
    Forms::unload<dialogs::frmDptos>();
}

QColor frmPara2::colorIndicador() const
{
    return lbActivadoModoOffline->palette().color(QPalette::Window);
}

void frmPara2::onLoad()
{
    carga();
}

void frmPara2::onActivate()
{
    auto pendientes = hotel::CuentaCargosPendientes(terminal::ConexionBD());
    pintaModoOffline(terminal::Param.lActivaModoOffline == 0 && pendientes.ok() ? *pendientes : 0);
}

void frmPara2::pintaModoOffline(int pendientes)
{
    const bool activo = terminal::Param.lActivaModoOffline != 0;
    QPalette p = lbActivadoModoOffline->palette();
    p.setColor(QPalette::Window, activo ? kAmarillo : kRojo);
    lbActivadoModoOffline->setPalette(p);
    QString texto = activo
        ? QStringLiteral("DESACTIVAR MODO OFFLINE (carga de todos los tickets al blanco)")
        : QStringLiteral("ACTIVAR MODO OFFLINE");
    if (!activo && pendientes > 0)
        texto += QStringLiteral("\n(%1 cargos pendientes)").arg(pendientes);
    Command24->setText(texto);
}

void frmPara2::Command24_Click()
{
    const hotel::EstadoOffline e = hotel::ConmutaModoOffline(colorIndicador() == kRojo);
    cActivoFrontSQL->setChecked(e.conexionSQL);
    pintaModoOffline(e.pendientes);
}

void frmPara2::sigueFrontSQL()
{
    Frame2->setEnabled(cActivoFrontSQL->checkState() == Qt::Unchecked);
}

void frmPara2::muestraModal()
{
    Forms::runOnce<frmPara2>();
}

} // namespace kuz::maintenance
