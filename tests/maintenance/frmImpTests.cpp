// The department's printers dialog: which slot writes which department field, what opens the
// printer picker and the keypad, copies and buzzers carried back, and Cancel keeping all.
#include "dialogs/frmNum.h"
#include "dialogs/frmPrint.h"
#include "maintenance/frmImp.h"
#include "platform/forms/Forms.h"
#include "platform/forms/Modal.h"
#include "support/Dialogos.h"
#include "support/Pantallazo.h"
#include "support/Textos.h"

#include <QListWidget>
#include <QTest>

#include <functional>

#include <gtest/gtest.h>

namespace frm_imp_tests {

using namespace kuz;
using namespace kuz::platform;
using kuz::maintenance::frmImp;
using kuz::maintenance::ImpresorasDepartamento;
using kuz::test::t;

// A department with printer "P<n>;lp<n>" in its field cImp<n>, copies 1 to 5 of 1, 3, 1, 1, 1
// and buzzers on in kitchens 1 and 6.
ImpresorasDepartamento departamento()
{
    ImpresorasDepartamento v;
    for (int i = 0; i < 11; ++i)
        v.impresoras[size_t(i)] = QStringLiteral("P%1;lp%1").arg(i + 1);
    v.copias = { 1, 3, 1, 1, 1 };
    v.pitidos = { 1, 0, 0, 0, 0, 1 };
    return v;
}

// Opens the dialog on `v`, runs `acciones` on it, then presses `boton`. Inside, the printer
// picker chooses `impresora` and the keypad types `tecleo`; `abiertos` lists what opened.
struct Uso
{
    QString impresora = QStringLiteral("<< Excel >>");
    QString tecleo;
    QStringList abiertos;
};

bool usa(ImpresorasDepartamento &v, Uso &uso, const std::function<void(frmImp &)> &acciones,
    const char *boton = "bAceptar")
{
    Modal::script([&](QDialog &d) {
        const QString n = d.objectName();
        if (n == u"frmImp") {
            auto &f = static_cast<frmImp &>(d);
            acciones(f);
            f.findChild<TouchButton *>(QLatin1String(boton))->press();
            return;
        }
        uso.abiertos << n;
        if (n == u"frmPrint") {
            auto *lista = d.findChild<QListWidget *>();
            const auto items = lista->findItems(uso.impresora, Qt::MatchExactly);
            ASSERT_EQ(items.size(), 1) << t(uso.impresora);
            lista->setCurrentItem(items.front());
            emit lista->itemClicked(items.front());
            d.findChild<TouchButton *>(QStringLiteral("bAceptar"))->press();
        } else if (n == u"frmNum") {
            auto &teclado = static_cast<dialogs::frmNum &>(d);
            teclado.cPanta->setText(uso.tecleo);
            d.findChild<TouchButton *>(QStringLiteral("bAceptar"))->press();
        } else {
            d.reject();
        }
    });
    const bool r = maintenance::EditaImpresorasDpto(nullptr, v);
    Modal::script({});
    return r;
}

TEST(DepartmentPrinters, EachSlotWritesItsOwnDepartmentField)
{
    struct Caso
    {
        const char *boton;
        int campo; // cImp<campo + 1>
    } casos[] = {
        { "bImp1", 0 }, { "bImp2", 1 }, { "bImp3", 2 }, { "bImp4", 3 }, { "bImp5", 4 },
        { "bImp6", 5 }, { "bImp10", 10 }, // "Cocina 6:" is cImp11, stored as Impresora7
        { "bImp7", 6 }, { "bImp8", 7 }, { "bImp9", 8 },
        { "bImp2Dpto", 9 }, // "Impresora 2ª del Departamento:" is cImp10, Impresora2Dpto
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.boton);
        ImpresorasDepartamento v = departamento();
        Uso uso;
        ASSERT_TRUE(usa(v, uso,
            [&](frmImp &f) { f.findChild<TouchButton *>(QLatin1String(c.boton))->press(); }));
        EXPECT_EQ(t(uso.abiertos), "frmPrint");
        ImpresorasDepartamento esperado = departamento();
        esperado.impresoras[size_t(c.campo)] = QStringLiteral("<< Excel >>");
        EXPECT_EQ(t(QStringList(v.impresoras.begin(), v.impresoras.end())),
            t(QStringList(esperado.impresoras.begin(), esperado.impresoras.end())));
    }
}

TEST(DepartmentPrinters, OnlyTheListedCaptionsAndBoxesOpenThePickerOrTheKeypad)
{
    struct Caso
    {
        const char *control;
        const char *abre; // "" nothing
    } casos[] = {
        { "lImp1", "frmPrint" }, // "Tiquets:"
        { "txtImp1", "frmPrint" },
        { "txtImp3", "frmPrint" },
        { "lImp4", "frmPrint" }, // "Cocina 3:"
        { "txtImp4", "" },
        { "lImp6", "" }, // "Cocina 5:"
        { "txtImp10", "" },
        { "lImp11", "" },
        { "lCopias2", "frmNum" },
        { "lCopias3", "" },
        { "nCopiasImp3", "frmNum" },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.control);
        ImpresorasDepartamento v = departamento();
        Uso uso;
        uso.tecleo = QStringLiteral("1");
        ASSERT_TRUE(usa(v, uso, [&](frmImp &f) {
            auto *l = f.findChild<Label *>(QLatin1String(c.control));
            ASSERT_NE(l, nullptr);
            QTest::mouseClick(l, Qt::LeftButton);
        }));
        EXPECT_EQ(t(uso.abiertos), c.abre);
    }
}

TEST(DepartmentPrinters, CopiesAndBuzzersGoBackAndCancelKeepsEverything)
{
    ImpresorasDepartamento v = departamento();
    Uso uso;
    uso.tecleo = QStringLiteral("2");
    QString mostrado;
    ASSERT_TRUE(usa(v, uso, [&](frmImp &f) {
        mostrado = f.nCopiasImp[1]->caption();
        f.tecleaCopias(1);
        for (QCheckBox *c : f.CheckPitido)
            c->setChecked(false);
        f.cResaltaPlatos->setChecked(true);
        f.cImp2Laser->setChecked(true);
        // A box emptied on the keypad keeps its copies.
        f.nCopiasImp[3]->setCaption(QString());
    }));
    EXPECT_EQ(t(mostrado), "3");
    EXPECT_EQ(v.copias, (std::array<int, 5> { 1, 2, 1, 1, 1 }));
    EXPECT_EQ(v.pitidos, (std::array<int, 6> {}));
    EXPECT_TRUE(v.resalta);
    EXPECT_TRUE(v.laser);

    // Cancel after a printer, copies and a buzzer were changed leaves the department as it was.
    const ImpresorasDepartamento antes = v;
    Uso otro;
    otro.tecleo = QStringLiteral("5");
    EXPECT_FALSE(usa(
        v, otro,
        [&](frmImp &f) {
            f.eligeImpresora(6);
            f.tecleaCopias(0);
            f.CheckPitido[2]->setChecked(true);
            f.cImp2Laser->setChecked(false);
        },
        "bCancelar"));
    EXPECT_EQ(t(otro.abiertos), "frmPrint|frmNum");
    EXPECT_EQ(t(QStringList(v.impresoras.begin(), v.impresoras.end())),
        t(QStringList(antes.impresoras.begin(), antes.impresoras.end())));
    EXPECT_EQ(v.copias, antes.copias);
    EXPECT_EQ(v.pitidos, antes.pitidos);
    EXPECT_EQ(v.laser, antes.laser);
}

// A kitchen's copies outside 1 to 99, typed on the keypad, are refused naming the kitchen: the
// dialog stays open and the department keeps its copies until they are set right.
TEST(DepartmentPrinters, KitchenCopiesOutOfOneToNinetyNineAreRefused)
{
    struct Caso
    {
        int cocina;
        const char *tecleo, *aviso;
    };
    const Caso casos[] = {
        { 0, "0", "«Nº Copias Cocina 1» ha de estar entre 1 y 99." },
        { 1, "-1", "«Nº Copias Cocina 2» ha de estar entre 1 y 99." },
        { 4, "100", "«Nº Copias Cocina 5» ha de estar entre 1 y 99." },
        { 2, "99999", "«Nº Copias Cocina 3» ha de estar entre 1 y 99." },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.tecleo);
        ImpresorasDepartamento v = departamento();
        QStringList avisos;
        bool abierto = false;
        Modal::script([&](QDialog &d) {
            const QString n = d.objectName();
            if (n == u"frmImp") {
                auto &f = static_cast<frmImp &>(d);
                f.tecleaCopias(c.cocina);
                f.bAceptar->press();
                abierto = f.isVisible();
                // Set right, the copies go back.
                f.nCopiasImp[size_t(c.cocina)]->setCaption(QStringLiteral("99"));
                f.bAceptar->press();
            } else if (n == u"frmNum") {
                static_cast<dialogs::frmNum &>(d).cPanta->setText(QString::fromUtf8(c.tecleo));
                d.findChild<TouchButton *>(QStringLiteral("bAceptar"))->press();
            } else {
                avisos << test::textoDialogo(d);
                d.accept();
            }
        });
        EXPECT_TRUE(maintenance::EditaImpresorasDpto(nullptr, v));
        Modal::script({});
        EXPECT_EQ(avisos,
            QStringList { QStringLiteral("Valor fuera de rango: ") + QString::fromUtf8(c.aviso) });
        EXPECT_TRUE(abierto);
        std::array<int, 5> esperadas = departamento().copias;
        esperadas[size_t(c.cocina)] = 99;
        EXPECT_EQ(v.copias, esperadas);
    }
}

TEST(DepartmentPrinters, Screenshot)
{
    frmImp f;
    f.carga(departamento());
    EXPECT_TRUE(test::guardaEnPantalla(f, QStringLiteral("frmImp")));
    EXPECT_TRUE(test::guardaEnPantalla(f, QStringLiteral("frmImp_1920"), QSize(1920, 1080)));
}

} // namespace frm_imp_tests
