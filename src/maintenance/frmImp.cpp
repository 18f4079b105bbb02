/*
 * Shows a department's printers, kitchen copies and buzzers in one modal dialog and hands the
 * edited set back to its caller. EditaImpresorasDpto drives it: carga fills the controls, the
 * dialog runs, and after an accepted close valores reads the controls back. Between those two
 * steps the captions and ticks are themselves the state; no second copy is kept. The constructor
 * builds the slots from the kSlots table, and each slot carries the index of its entry in
 * impresoras, because screen order and field order differ.
 */
#include "maintenance/frmImp.h"

#include "dialogs/frmNum.h"
#include "dialogs/frmPrint.h"
#include "maintenance/VentanaMantenimiento.h"
#include "platform/forms/Forms.h"
#include "platform/forms/Modal.h"

#include <QGroupBox>

namespace kuz::maintenance {

using platform::Forms;
using platform::Label;
using platform::TouchButton;

namespace {

// One row of the table the constructor walks. The row's position decides where the slot stands on
// screen, while campo decides which printer it reads and writes, so moving a row changes the
// layout but not the data.
struct Slot
{
    const char *titulo;
    const char *etiqueta;
    const char *boton;
    int campo; // the department window's label cImp(campo + 1)
    // Whether a click on the caption, or on the label with the printer's name, opens the printer
    // choice as the slot's button does.
    bool tituloAbre, etiquetaAbre;
};

// The slots as they stand; after the sixth kitchen the names stop following the fields
// (kitchen 6 is cImp11, the whole-order printers cImp7 to cImp9, the second printer cImp10).
constexpr Slot kSlots[11] = {
    { "Tiquets:", "txtImp1", "bImp1", 0, true, true },
    { "Cocina 1 / Predeterminada:", "txtImp2", "bImp2", 1, true, true },
    { "Cocina 2:", "txtImp3", "bImp3", 2, true, true },
    { "Cocina 3:", "txtImp4", "bImp4", 3, true, false },
    { "Cocina 4:", "txtImp5", "bImp5", 4, true, false },
    { "Cocina 5:", "txtImp6", "bImp6", 5, false, false },
    { "Cocina 6:", "txtImp10", "bImp10", 10, false, false },
    { "Imprimir Toda la Comanda - Impresora 1 :", "txtImp7", "bImp7", 6, false, false },
    { "Imprimir Toda la Comanda - Impresora 2 :", "txtImp8", "bImp8", 7, false, false },
    { "Imprimir Toda la Comanda - Impresora 3 :", "txtImp9", "bImp9", 8, false, false },
    { "Impresora 2ª del Departamento:", "txtImp2Dpto", "bImp2Dpto", 9, false, false },
};

// Kitchens whose "Nº Copias:" caption also opens the keypad (the third's does not).
constexpr bool kTituloCopiasAbre[5] = { true, true, false, true, true };

} // namespace

frmImp::frmImp()
    : platform::Form(QStringLiteral("frmImp"))
{
    setWindowTitle(QStringLiteral("Impresoras del Departamento"));
    setSizeTwips(12600, 7020);

    auto marco = [this](const QString &titulo, int left, int top, int width, int height) {
        auto *g = new QGroupBox(titulo, this);
        placeTwips(g, left, top, width, height);
        return g;
    };
    auto casilla = [this](QWidget *padre, const QString &nombre, const QString &texto, int left,
                       int top, int width) {
        auto *c = new QCheckBox(texto, padre);
        c->setObjectName(nombre);
        placeTwips(c, left, top, width, 330);
        return c;
    };

    auto *cocinas = marco(QString(), 120, 60, 7440, 6780);
    auto *todas
        = marco(QStringLiteral("Impresoras que imprimen Toda la comanda"), 7680, 60, 4800, 4500);
    for (int i = 0; i < 11; ++i) {
        const Slot &s = kSlots[i];
        // The first seven rows go in the left frame and the other four in the right one, each
        // column with its own start and step: row 6 lands at 180 + 6 * 930 = 5760, row 10 at 330 +
        // 3 * 960 = 3210.
        const bool izquierda = i < 7;
        QWidget *padre = izquierda ? cocinas : todas;
        const int top = izquierda ? 180 + i * 930 : 330 + (i - 7) * 960;
        const int ancho = izquierda ? 3600 : 3960;
        Hueco &h = huecos[size_t(i)];
        // Copied from the table so that carga and valores can go through huecos alone. The seventh
        // slot, kitchen 6, gets 10 and not 6.
        h.campo = s.campo;
        h.titulo = new Label(QStringLiteral("lImp%1").arg(i + 1), padre);
        // The captions hold characters beyond ASCII, such as the ª, so they are decoded as UTF-8;
        // the object names are plain ASCII.
        h.titulo->setCaption(QString::fromUtf8(s.titulo));
        placeTwips(h.titulo, 120, top, izquierda ? 3600 : 4560, 300);
        h.txtImp = new Label(QLatin1String(s.etiqueta), padre);
        h.txtImp->setFrameShape(QFrame::Panel);
        placeTwips(h.txtImp, 120, top + 300, ancho, 420);
        h.bImp = new TouchButton(QLatin1String(s.boton), QStringLiteral("..."), padre);
        placeTwips(h.bImp, 120 + ancho + 60, top + 270, 600, 480);
        // i is captured by value: the handler runs long after the loop has ended.
        connect(h.bImp, &TouchButton::activated, this, [this, i] { eligeImpresora(i); });
        if (s.tituloAbre)
            connect(h.titulo, &Label::clicked, this, [this, i] { eligeImpresora(i); });
        if (s.etiquetaAbre)
            connect(h.txtImp, &Label::clicked, this, [this, i] { eligeImpresora(i); });
        // Rows 1 to 6 are the kitchens, giving k from 0 to 5. The copies arrays have five places,
        // so the sixth kitchen gets a buzzer box but no copies; the k < 5 test keeps the index
        // inside them.
        if (i >= 1 && i <= 6) {
            const int k = i - 1; // kitchen k + 1
            if (k < 5) {
                lCopias[size_t(k)] = new Label(QStringLiteral("lCopias%1").arg(k + 1), padre);
                lCopias[size_t(k)]->setCaption(QStringLiteral("Nº Copias:"));
                placeTwips(lCopias[size_t(k)], 4500, top + 360, 1020, 300);
                nCopiasImp[size_t(k)] = new Label(QStringLiteral("nCopiasImp%1").arg(k + 1), padre);
                nCopiasImp[size_t(k)]->setFrameShape(QFrame::Panel);
                nCopiasImp[size_t(k)]->setAlignment(Qt::AlignCenter);
                placeTwips(nCopiasImp[size_t(k)], 5520, top + 300, 540, 420);
                connect(
                    nCopiasImp[size_t(k)], &Label::clicked, this, [this, k] { tecleaCopias(k); });
                if (kTituloCopiasAbre[k])
                    connect(
                        lCopias[size_t(k)], &Label::clicked, this, [this, k] { tecleaCopias(k); });
            }
            CheckPitido[size_t(k)] = casilla(padre, QStringLiteral("CheckPitido%1").arg(k + 1),
                QStringLiteral("Pitido"), 6240, top + 345, 1080);
        }
    }
    // The top comes to 330 + 3840 - 180 = 3990, just under the last slot's button, which ends at
    // 3210 + 270 + 480 = 3960.
    cImp2Laser = casilla(todas, QStringLiteral("cImp2Laser"),
        QStringLiteral("Impresora 2ª del departamento es LASER"), 120, 330 + 4 * 960 - 180, 4560);

    auto *cocina = marco(QStringLiteral("Parámetros Impresión Cocina"), 7680, 4620, 4800, 1080);
    cResaltaPlatos = casilla(cocina, QStringLiteral("cResaltaPlatos"),
        QStringLiteral("Resaltar Platos asignados x Impresora"), 120, 330, 4560);
    cImpPredeterminada = casilla(cocina, QStringLiteral("cImpPredeterminada"),
        QStringLiteral("Predeterminada"), 120, 690, 4560);

    auto *acciones = marco(QStringLiteral("Acciones"), 7680, 5760, 4800, 1080);
    bAceptar = new TouchButton(QStringLiteral("bAceptar"), QStringLiteral("Aceptar"), acciones);
    placeTwips(bAceptar, 240, 240, 2040, 720);
    bCancelar = new TouchButton(QStringLiteral("bCancelar"), QStringLiteral("Cancelar"), acciones);
    placeTwips(bCancelar, 2520, 240, 2040, 720);
    connect(bAceptar, &TouchButton::activated, this, &frmImp::bAceptar_Click);
    connect(bCancelar, &TouchButton::activated, this, &frmImp::reject);
}

// Must run before the dialog is shown, since the constructor leaves the printer and copies labels
// without a value.
void frmImp::carga(const ImpresorasDepartamento &v)
{
    for (const Hueco &h : huecos)
        h.txtImp->setCaption(v.impresoras[size_t(h.campo)]);
    cImp2Laser->setChecked(v.laser);
    for (size_t k = 0; k < nCopiasImp.size(); ++k)
        nCopiasImp[k]->setCaption(QString::number(v.copias[k]));
    // A buzzer value other than 1 shows as off, and valores then writes it back as 0.
    for (size_t k = 0; k < CheckPitido.size(); ++k)
        CheckPitido[k]->setChecked(v.pitidos[k] == 1);
    cResaltaPlatos->setChecked(v.resalta);
    // Belongs to no field of v and valores does not read it: it starts clear on each load and is
    // handed to the printer choice.
    cImpPredeterminada->setChecked(false);
}

// Starts from a copy of antes, so a field that cannot be read from the screen keeps its earlier
// value.
ImpresorasDepartamento frmImp::valores(const ImpresorasDepartamento &antes) const
{
    ImpresorasDepartamento v = antes;
    for (const Hueco &h : huecos)
        v.impresoras[size_t(h.campo)] = h.txtImp->caption();
    v.laser = cImp2Laser->isChecked();
    v.resalta = cResaltaPlatos->isChecked();
    for (size_t k = 0; k < nCopiasImp.size(); ++k) {
        bool ok = false;
        const int n = nCopiasImp[k]->caption().trimmed().toInt(&ok);
        // Text such as "abc", or a negative number, leaves the copies from antes in place. The
        // narrower range of 1 to 99 is checked in bAceptar_Click, before the dialog closes.
        if (ok && n >= 0)
            v.copias[k] = n;
    }
    for (size_t k = 0; k < CheckPitido.size(); ++k)
        v.pitidos[k] = CheckPitido[k]->isChecked() ? 1 : 0;
    return v;
}

void frmImp::bAceptar_Click()
{
    // A kitchen order is printed at least once: 0 would print it once all the same.
    for (size_t k = 0; k < nCopiasImp.size(); ++k) {
        const QString aviso = platform::fueraDeRango(
            nCopiasImp[k]->caption(), 1, 99, QStringLiteral("Nº Copias Cocina %1").arg(k + 1));
        // An empty text means the number is in range. The first kitchen that fails stops the
        // check, so one notice is shown at a time and the dialog stays open.
        if (!aviso.isEmpty()) {
            VentanaMantenimiento::avisaFueraDeRango(this, nCopiasImp[k], aviso);
            return;
        }
    }
    accept();
}

// hueco is the slot's place in huecos, not its campo. The dialog is given the label itself, whose
// caption valores reads later.
void frmImp::eligeImpresora(int hueco)
{
    Forms::llamaModal<dialogs::frmPrint>(this, huecos[size_t(hueco)].txtImp, cImpPredeterminada);
    Forms::unload<dialogs::frmPrint>();
}

// cocina counts from 0, so 0 is kitchen 1, and must stay below 5.
void frmImp::tecleaCopias(int cocina)
{
    Forms::llamaModal<dialogs::frmNum>(this, nCopiasImp[size_t(cocina)]);
    Forms::unload<dialogs::frmNum>();
}

bool EditaImpresorasDpto(QWidget *padre, ImpresorasDepartamento &valores)
{
    frmImp dialogo;
    dialogo.frm = padre;
    dialogo.carga(valores);
    dialogo.centreOnScreen();
    // Any result but Accepted leaves before valores is assigned, so the caller's set stays as it
    // was.
    if (platform::Modal::run(dialogo) != QDialog::Accepted)
        return false;
    // The same object is both source and target; this works because the method builds a separate
    // copy and the assignment comes after it returns.
    valores = dialogo.valores(valores);
    return true;
}

} // namespace kuz::maintenance
