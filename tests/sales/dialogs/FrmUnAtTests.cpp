// The single option editor on a key of the options page: what accept writes into the key and
// its option arrays, what cancel leaves, and a supplement that is not an amount.
#include "dialogs/Avisos.h"
#include "maintenance/frmColores.h"
#include "platform/forms/Forms.h"
#include "platform/forms/Modal.h"
#include "sales/dialogs/frmAtrib.h"
#include "sales/dialogs/frmUnAt.h"
#include "sales/panel/ArraysBotones.h"
#include "sales/panel/PanelVentana.h"
#include "support/DbFixture.h"
#include "support/Dialogos.h"
#include "support/Pantallazo.h"

#include <QMessageBox>

#include <gtest/gtest.h>

#include <functional>
#include <optional>

namespace frm_un_at_tests {

using namespace kuz;
using namespace kuz::platform;
using maintenance::frmColores;
using sales::frmAtrib;
using sales::frmUnAt;
namespace panel = kuz::sales::panel;

// What a key of the page holds: caption, the two tags, the two palette numbers it is painted
// in, supplement and free description.
struct Tecla
{
    QString caption;
    int tagFondo, tagTexto;
    int fondo, texto;
    QString suplemento;
    bool descLibre;
    bool operator==(const Tecla &) const = default;
};

void PrintTo(const Tecla &t, std::ostream *os)
{
    *os << t.caption.toStdString() << " " << t.tagFondo << "/" << t.tagTexto << " painted "
        << t.fondo << "/" << t.texto << " " << t.suplemento.toStdString() << " "
        << (t.descLibre ? "libre" : "-");
}

// A configuration page with "Sin hielo" at key 3 (yellow on red, 2,50, free description) and
// key 20 empty; the editor opened on one key with scripted keyboards and colour picker.
class FrmUnAtEditor : public test::DbTest
{
public:
    void SetUp() override
    {
        DbTest::SetUp();
        prepara();
    }

    // A fresh page and editor script, for each case of a table.
    void prepara()
    {
        Forms::unload<frmUnAt>();
        Forms::unload<frmAtrib>();
        pagina = Forms::get<frmAtrib>();
        pagina->lModi = true;
        pagina->cCategoría = 1;
        pagina->cCódigo->setCaption(QStringLiteral("10"));
        pagina->lBoton(3)->setText(QStringLiteral("Sin hielo"));
        panel::pinta(pagina->bBoton(3), pagina->lBoton(3), 4, 14);
        panel::setTag(pagina->bBoton(3), 4);
        panel::setTag(pagina->lBoton(3), 14);
        sales::OpcionSuplemento[3] = Importe::fromText(QStringLiteral("2,50")).value();
        sales::BotonDescLibre[3] = true;
        sales::OpcionSuplemento[20] = Importe();
        sales::BotonDescLibre[20] = false;
        enEditor = {};
        tecleos.clear();
        colores.reset();
        muestraPicker.reset();
        vistos.clear();
        inicio.clear();
        abiertoTrasAceptar = false;
        Modal::script([this](QDialog &d) { responde(d); });
    }

    void TearDown() override
    {
        Modal::script({});
        Forms::unload<frmUnAt>();
        Forms::unload<frmAtrib>();
        DbTest::TearDown();
    }

    void responde(QDialog &d)
    {
        vistos << test::textoDialogo(d);
        if (auto *e = qobject_cast<frmUnAt *>(&d)) {
            inicio = QStringList { e->cDescripción->text(), e->lBoton->caption(),
                dialogs::tagControl(e->bBoton), dialogs::tagControl(e->lBoton),
                e->cSupPrecio->text(),
                e->bDescLibre->isChecked() ? QStringLiteral("libre") : QStringLiteral("-") }
                         .join(u'|');
            if (enEditor)
                enEditor(*e);
            abiertoTrasAceptar = e->isVisible();
            if (e->isVisible())
                e->bCancelar->press();
            return;
        }
        if (test::tecleaSiEsTeclado(d, tecleos))
            return;
        if (auto *p = qobject_cast<frmColores *>(&d)) {
            muestraPicker = p->muestra();
            if (!colores) {
                p->bCancelar->press();
                return;
            }
            p->pColor(colores->first)->press();
            p->bTexto->click();
            p->pColor(colores->second)->press();
            p->bAceptar->press();
            return;
        }
        if (auto *a = qobject_cast<dialogs::frmAviso *>(&d)) {
            a->bAceptar->press();
            return;
        }
        d.reject();
    }

    // The editor on key `n`, run through `enEditor`.
    void edita(int n)
    {
        Forms::unload<frmUnAt>();
        auto *e = Forms::get<frmUnAt>();
        e->frm = pagina;
        e->nCódigo = n;
        Modal::run(*e);
    }

    Tecla tecla(int n) const
    {
        return Tecla { pagina->lBoton(n)->text(), panel::tag(pagina->bBoton(n)),
            panel::tag(pagina->lBoton(n)), panel::fondoPintado(pagina->bBoton(n)),
            panel::textoPintado(pagina->lBoton(n)), sales::OpcionSuplemento[size_t(n)].toString(2),
            sales::BotonDescLibre[size_t(n)] };
    }

    frmAtrib *pagina = nullptr;
    std::function<void(frmUnAt &)> enEditor;
    QStringList tecleos;
    std::optional<std::pair<int, int>> colores; // background, text; none: the picker cancelled
    std::optional<dialogs::ColoresMuestra> muestraPicker;
    QStringList vistos;
    QString inicio; // what the editor showed: box|sample|tags|supplement|free description
    bool abiertoTrasAceptar = false;
};

// Accept writes what the editor holds, which starts from the caption alone: an untouched accept
// drops the key's colours, supplement and free description.
TEST_P(FrmUnAtEditor, AcceptWritesTheKeyAsTheEditorHoldsIt)
{
    struct Caso
    {
        const char *nombre;
        int tecla;
        std::function<void(FrmUnAtEditor &, frmUnAt &)> pasos;
        Tecla esperada;
    };
    const Caso casos[] = {
        { "nothing changed", 3, {}, { "Sin hielo", 15, 1, 15, 1, "0,00", false } },
        { "a supplement with a decimal comma from the keypad", 3,
            [](FrmUnAtEditor &t, frmUnAt &e) {
                t.tecleos = { QStringLiteral("1,5") };
                e.bNum->press();
            },
            { "Sin hielo", 15, 1, 15, 1, "1,50", false } },
        { "a supplement with a point, typed, and the free description ticked", 3,
            [](FrmUnAtEditor &, frmUnAt &e) {
                e.cSupPrecio->setText(QStringLiteral(" 0.10 "));
                e.bDescLibre->setChecked(true);
            },
            { "Sin hielo", 15, 1, 15, 1, "0,10", true } },
        { "a caption typed straight into the box stays out of the sample", 3,
            [](FrmUnAtEditor &, frmUnAt &e) { e.cDescripción->setText(QStringLiteral("Doble")); },
            { "Sin hielo", 15, 1, 15, 1, "0,00", false } },
        { "a caption from the keyboard and colours from the picker", 3,
            [](FrmUnAtEditor &t, frmUnAt &e) {
                t.tecleos = { QStringLiteral("Con hielo") };
                e.bAlfa->press();
                t.colores = std::pair { 9, 12 };
                e.lBoton->clicked();
            },
            { "Con hielo", 9, 12, 9, 12, "0,00", false } },
        { "the picker cancelled keeps the sample", 3,
            [](FrmUnAtEditor &, frmUnAt &e) { e.bBoton->press(); },
            { "Sin hielo", 15, 1, 15, 1, "0,00", false } },
        { "an empty key takes its first option", 20,
            [](FrmUnAtEditor &t, frmUnAt &e) {
                t.tecleos = { QStringLiteral("Tostada"), QStringLiteral("0,30") };
                e.Label1->clicked();
                e.lCódigo->clicked();
                t.colores = std::pair { 0, 15 };
                e.bBoton->press();
            },
            { "Tostada", 0, 15, 0, 15, "0,30", false } },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        prepara();
        enEditor = [this, &c](frmUnAt &e) {
            if (c.pasos)
                c.pasos(*this, e);
            e.bAceptar->press();
        };
        edita(c.tecla);
        EXPECT_EQ(tecla(c.tecla), c.esperada);
        EXPECT_FALSE(abiertoTrasAceptar);
    }
}

// The editor opens on the key's caption in white on blue, with no supplement and unticked, and
// hands the picker that sample.
TEST_P(FrmUnAtEditor, TheEditorStartsFromTheCaptionAlone)
{
    enEditor = [this](frmUnAt &e) {
        EXPECT_EQ(e.windowTitle(), QStringLiteral("Atributo"));
        EXPECT_EQ(e.lBoton->caption(), QStringLiteral("Sin hielo"));
        EXPECT_TRUE(test::guardaEnPantalla(e, QStringLiteral("frmUnAt")));
        e.bBoton->press();
    };
    edita(3);
    EXPECT_EQ(inicio, QStringLiteral("Sin hielo|Sin hielo|15|1||-"));
    ASSERT_TRUE(muestraPicker);
    EXPECT_EQ(muestraPicker->fondo, 15);
    EXPECT_EQ(muestraPicker->texto, 1);
    EXPECT_EQ(tecla(3), (Tecla { "Sin hielo", 4, 14, 4, 14, "2,50", true }));
}

// Cancel after every change leaves the key and its arrays as they were.
TEST_P(FrmUnAtEditor, CancelLeavesTheKeyAsItWas)
{
    enEditor = [this](frmUnAt &e) {
        tecleos = { QStringLiteral("Con hielo"), QStringLiteral("3") };
        e.bAlfa->press();
        e.bNum->press();
        colores = std::pair { 2, 15 };
        e.bBoton->press();
        e.bDescLibre->setChecked(false);
        EXPECT_EQ(e.lBoton->caption(), QStringLiteral("Con hielo"));
        e.bCancelar->press();
    };
    edita(3);
    EXPECT_EQ(tecla(3), (Tecla { "Sin hielo", 4, 14, 4, 14, "2,50", true }));
}

// A supplement that is not an amount is refused with the editor open; nothing is written.
TEST_P(FrmUnAtEditor, ASupplementThatIsNotAnAmountIsRefused)
{
    for (const char *texto : { "abc", "1.000,50", "1,5 €", "--1" }) {
        SCOPED_TRACE(texto);
        prepara();
        enEditor = [texto](frmUnAt &e) {
            e.cDescripción->setText(QStringLiteral("Doble"));
            e.cSupPrecio->setText(QString::fromUtf8(texto));
            e.bAceptar->press();
        };
        edita(3);
        EXPECT_TRUE(abiertoTrasAceptar);
        EXPECT_TRUE(vistos.contains(
            QStringLiteral("Suplemento Precio: El suplemento ha de ser un importe, como 1,50.")))
            << vistos.join(u'\n').toStdString();
        EXPECT_EQ(tecla(3), (Tecla { "Sin hielo", 4, 14, 4, 14, "2,50", true }));
    }
}

KUZ_INSTANTIATE_DB_TEST(FrmUnAtEditor);

} // namespace frm_un_at_tests
