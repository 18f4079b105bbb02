// Two terminals changing one record at once: each maintenance window, in Modificación, saves only
// what its person changed, keeps what the other terminal stored meanwhile in every other field,
// and refuses, naming the field, a field both changed. On both engines, with two real
// connections: this process's own for the window, a second one for the other terminal.
#include "maintenance/frmArti.h"
#include "maintenance/frmCPre.h"
#include "maintenance/frmCateg.h"
#include "maintenance/frmFamilia.h"
#include "maintenance/frmIni.h"
#include "maintenance/frmManD.h"
#include "maintenance/frmOfertas.h"
#include "maintenance/frmPagos.h"
#include "maintenance/frmPara3.h"
#include "maintenance/frmPerso.h"
#include "maintenance/frmPrn.h"
#include "maintenance/frmProd.h"
#include "maintenance/frmUsuario.h"
#include "maintenance/ventanas/VentanasDemo.h"
#include "platform/core/Importe.h"
#include "support/Dialogos.h"

#include <QSqlRecord>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <functional>

namespace cambios_ajenos_tests {

using namespace kuz;
using namespace kuz::maintenance;
using platform::Db;
using platform::Forms;
using platform::Importe;
using platform::Modal;

// Beside the demo site: department 3, product 1/111, the restaurant's payment method 29, member
// 9, user "prueba", stock family 9, stock article 1/109, offer 9, parameter "lPrueba" of terminal
// "1" and the restaurant's ticket printer profile.
class CambiosAjenos : public test::VentanasDemo
{
protected:
    void SetUp() override
    {
        VentanasDemo::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        sql(QStringLiteral(
            "INSERT INTO Departamentos (IdDepartamento, Descripcion, IVA, Moneda, ProdPrecio1, "
            "ProdPrecio2, ProdPrecio3, nCopiasZ, CopiasImpCocina, MesaBarra) VALUES "
            "(3, 'Terraza', 10, 'EUR', 1, 2, 3, 1, 1, 100);"
            "INSERT INTO Productos (IdCategoria, IdProducto, Descripcion, Precio, Tipo, "
            "Por_Comida, Por_Bebida, Por_Otros) VALUES (1, 111, 'Tosta', 5, 0, 100, 0, 0);"
            "INSERT INTO Formas_Pago (IdDepartamento, IdCodFormaPago, Descripcion, Tipo, "
            "Codigo_Front) VALUES (1, 29, 'Cheque', 0, 'CHQ');"
            "INSERT INTO Personal (IdCodPersonal, Nombre, IdCodDpto, CostePersonal) VALUES "
            "(9, 'Prueba', 1, 0);"
            "INSERT INTO Usuarios (Usuario, Nivel, Nombre, PrecioCostePersonal) VALUES "
            "('prueba', 1, 'Prueba', 0);"
            "INSERT INTO ALM_Familias (IdFamilia, Descripcion) VALUES (9, 'Prueba');"
            "INSERT INTO ALM_ARTICULOS (IdFamilia, IdProducto, Descripcion, PRECIO_COSTE, "
            "Unidad) VALUES (1, 109, 'Prueba', 1, 'Kg');"
            "INSERT INTO TiposOfertas (IDOFERTA, DESCRIPCION, Oferta_Porcentaje) VALUES "
            "(9, 'Prueba', 10);"
            "INSERT INTO Parametros_KUZ (IDKuz, Parametro, Valor, INFORMACION) VALUES "
            "('1', 'lPrueba', '0', 'prueba');"
            "UPDATE Impresoras SET TextoGracias = 'Gracias', Copias = 1 WHERE "
            "IdCodigoImpresora = 1 AND Impresora = 'Impresora Tickets'"));
        Modal::script([this](QDialog &d) {
            avisos << test::textoDialogo(d);
            if (auto *si = d.findChild<platform::TouchButton *>(QStringLiteral("bAceptar")))
                si->press();
            else
                d.accept();
        });
    }

    // A column as both engines give it back: an amount by its figure, a time by its minutes,
    // anything else as text.
    static QString texto(const QVariant &v)
    {
        if (const QTime t = platform::Db::toTime(v); v.toString().contains(u':') && t.isValid())
            return t.toString(QStringLiteral("HH:mm"));
        const auto i = Importe::fromVariant(v);
        return i.ok() ? i->toSqlText() : v.toString();
    }

    QStringList avisos;
};
KUZ_INSTANTIATE_DB_TEST(CambiosAjenos);

// The window on the record in Modificación with its person's change typed; the other terminal
// then stores a change of its own; Aceptar. Another field: both changes stand, with no notice.
// The same field: the notice names it, and the row keeps the other terminal's value alone.
TEST_P(CambiosAjenos, ASaveKeepsTheOtherTerminalsChangeAndRefusesTheSameFieldChangedTwice)
{
    struct Caso
    {
        const char *ventana;
        // Opens the window on the record and presses Modificar.
        std::function<void()> modifica;
        // This terminal's change, typed in the card.
        std::function<void()> edita;
        std::function<void()> acepta;
        // The other terminal's change of another field (none where the card has one), and of
        // the field edited here.
        const char *otroCampo;
        const char *mismoCampo;
        // The notice's name of the field edited here.
        const char *rotulo;
        // The row's two fields, as the save leaves them in each case.
        const char *lee;
        // Puts the record back as the fixture made it.
        const char *restablece;
        QStringList ambos;
        QStringList delOtro;
    };
    frmManD *manD = nullptr;
    frmProd *prod = nullptr;
    frmPagos *pagos = nullptr;
    frmPerso *persoW = nullptr;
    frmUsuario *usuario = nullptr;
    frmArti *arti = nullptr;
    frmFamilia *familia = nullptr;
    frmOfertas *ofertas = nullptr;
    frmIni *ini = nullptr;
    frmPrn *prn = nullptr;
    frmCateg *categ = nullptr;
    frmPara3 *para3 = nullptr;
    frmCPre *cpre = nullptr;
    const Caso casos[] = {
        { "frmManD",
            [&] {
                manD = abre<frmManD>();
                muestra(manD->Data1, "IdDepartamento", 3);
                manD->bModificar->press();
            },
            [&] { manD->cIVA->setText(QStringLiteral("21")); }, [&] { manD->bAceptar->press(); },
            "UPDATE Departamentos SET Descripcion = 'Terraza Uno' WHERE IdDepartamento = 3",
            "UPDATE Departamentos SET IVA = 7 WHERE IdDepartamento = 3", "IVA",
            "SELECT Descripcion, IVA FROM Departamentos WHERE IdDepartamento = 3",
            "UPDATE Departamentos SET Descripcion = 'Terraza', IVA = 10 WHERE IdDepartamento = 3",
            { "Terraza Uno", "21.0000" }, { "Terraza", "7.0000" } },
        { "frmProd",
            [&] {
                prod = abre<frmProd>();
                muestra(prod->Data1, "IdProducto", 111);
                prod->bModificar_Click();
            },
            [&] { prod->cImporte[0]->setText(QStringLiteral("9")); },
            [&] { prod->bAceptar_Click(); },
            "UPDATE Productos SET Descripcion = 'Tosta T1' WHERE IdCategoria = 1 AND "
            "IdProducto = 111",
            "UPDATE Productos SET Precio = 7 WHERE IdCategoria = 1 AND IdProducto = 111",
            "Tar. Normal",
            "SELECT Descripcion, Precio FROM Productos WHERE IdCategoria = 1 AND IdProducto = 111",
            "UPDATE Productos SET Descripcion = 'Tosta', Precio = 5 WHERE IdCategoria = 1 AND "
            "IdProducto = 111",
            { "Tosta T1", "9.0000" }, { "Tosta", "7.0000" } },
        { "frmPagos",
            [&] {
                pagos = abre<frmPagos>();
                muestra(pagos->Data1, "IdCodFormaPago", 29);
                pagos->bModificar->press();
            },
            [&] { pagos->cCódigoFront->setText(QStringLiteral("CHR")); },
            [&] { pagos->bAceptar->press(); },
            "UPDATE Formas_Pago SET Descripcion = 'Cheque regalo' WHERE IdCodFormaPago = 29",
            "UPDATE Formas_Pago SET Codigo_Front = 'CHX' WHERE IdCodFormaPago = 29", "Código Front",
            "SELECT Descripcion, Codigo_Front FROM Formas_Pago WHERE IdCodFormaPago = 29",
            "UPDATE Formas_Pago SET Descripcion = 'Cheque', Codigo_Front = 'CHQ' WHERE "
            "IdCodFormaPago = 29",
            { "Cheque regalo", "CHR" }, { "Cheque", "CHX" } },
        { "frmPerso",
            [&] {
                persoW = abre<frmPerso>();
                muestra(persoW->Data1, "IdCodPersonal", 9);
                persoW->bModificar->press();
            },
            [&] {
                persoW->cCosteHora->setText(QStringLiteral("12"));
                for (int i = 0; i < persoW->ListDptos->topLevelItemCount(); ++i)
                    persoW->ListDptos->topLevelItem(i)->setCheckState(0, Qt::Checked);
            },
            [&] { persoW->bAceptar->press(); },
            "UPDATE Personal SET Nombre = 'Prueba Dos' WHERE IdCodPersonal = 9",
            "UPDATE Personal SET CostePersonal = 7 WHERE IdCodPersonal = 9", "Coste Hora",
            "SELECT Nombre, CostePersonal FROM Personal WHERE IdCodPersonal = 9",
            "UPDATE Personal SET Nombre = 'Prueba', CostePersonal = 0 WHERE IdCodPersonal = 9",
            { "Prueba Dos", "12.0000" }, { "Prueba", "7.0000" } },
        { "frmUsuario",
            [&] {
                usuario = abre<frmUsuario>();
                muestra(usuario->Data1, "Usuario", QStringLiteral("prueba"));
                usuario->bModificar->press();
            },
            [&] { usuario->cCosteHora->setText(QStringLiteral("12")); },
            [&] { usuario->bAceptar->press(); },
            "UPDATE Usuarios SET Nombre = 'Prueba Dos' WHERE Usuario = 'prueba'",
            "UPDATE Usuarios SET PrecioCostePersonal = 7 WHERE Usuario = 'prueba'", "Coste / Hora",
            "SELECT Nombre, PrecioCostePersonal FROM Usuarios WHERE Usuario = 'prueba'",
            "UPDATE Usuarios SET Nombre = 'Prueba', PrecioCostePersonal = 0 WHERE Usuario = "
            "'prueba'",
            { "Prueba Dos", "12.0000" }, { "Prueba", "7.0000" } },
        { "frmArti",
            [&] {
                arti = abre<frmArti>();
                muestra(arti->Data1, "IdProducto", 109);
                arti->bModificar->press();
            },
            [&] { arti->cCoste->setText(QStringLiteral("3")); }, [&] { arti->bAceptar->press(); },
            "UPDATE ALM_ARTICULOS SET Descripcion = 'Prueba dos' WHERE IdProducto = 109",
            "UPDATE ALM_ARTICULOS SET PRECIO_COSTE = 7 WHERE IdProducto = 109", "Precio Coste",
            "SELECT Descripcion, PRECIO_COSTE FROM ALM_ARTICULOS WHERE IdProducto = 109",
            "UPDATE ALM_ARTICULOS SET Descripcion = 'Prueba', PRECIO_COSTE = 1 WHERE "
            "IdProducto = 109",
            { "Prueba dos", "3.0000" }, { "Prueba", "7.0000" } },
        { "frmFamilia",
            [&] {
                familia = abre<frmFamilia>();
                muestra(familia->Data1, "IdFamilia", 9);
                familia->bModificar->press();
            },
            [&] { familia->cDescripción->setText(QStringLiteral("Prueba A")); },
            [&] { familia->bAceptar->press(); }, nullptr,
            "UPDATE ALM_Familias SET Descripcion = 'Prueba B' WHERE IdFamilia = 9", "Descripción",
            "SELECT Descripcion FROM ALM_Familias WHERE IdFamilia = 9",
            "UPDATE ALM_Familias SET Descripcion = 'Prueba' WHERE IdFamilia = 9", {},
            { "Prueba B" } },
        { "frmOfertas",
            [&] {
                ofertas = nueva<frmOfertas>();
                ofertas->load();
                ofertas->show();
                muestra(ofertas->Data1, "IdOferta", 9);
                ofertas->bModificar->press();
            },
            [&] { ofertas->txtValorDto->setText(QStringLiteral("20")); },
            [&] { ofertas->bAceptar->press(); },
            "UPDATE TiposOfertas SET DESCRIPCION = 'Prueba B' WHERE IDOFERTA = 9",
            "UPDATE TiposOfertas SET Oferta_Porcentaje = 30 WHERE IDOFERTA = 9", "Valor % oferta",
            "SELECT DESCRIPCION, Oferta_Porcentaje FROM TiposOfertas WHERE IDOFERTA = 9",
            "UPDATE TiposOfertas SET DESCRIPCION = 'Prueba', Oferta_Porcentaje = 10 WHERE "
            "IDOFERTA = 9",
            { "Prueba B", "20.0000" }, { "Prueba", "30.0000" } },
        { "frmIni",
            [&] {
                ini = nueva<frmIni>();
                ini->load();
                ini->activate();
                muestra(ini->Data1, "Parametro", QStringLiteral("lPrueba"));
                ini->bModificar->press();
            },
            [&] { ini->txtValor->setText(QStringLiteral("1")); }, [&] { ini->Command1->press(); },
            "UPDATE Parametros_KUZ SET INFORMACION = 'otra' WHERE Parametro = 'lPrueba'",
            "UPDATE Parametros_KUZ SET Valor = '2' WHERE Parametro = 'lPrueba'", "Valor",
            "SELECT INFORMACION, Valor FROM Parametros_KUZ WHERE Parametro = 'lPrueba'",
            "UPDATE Parametros_KUZ SET INFORMACION = 'prueba', Valor = '0' WHERE Parametro = "
            "'lPrueba'",
            { "otra", "1.0000" }, { "prueba", "2.0000" } },
        { "frmPrn",
            [&] {
                prn = nueva<frmPrn>();
                prn->setProperty("nDpto", 1);
                prn->setProperty("cImpresora", QStringLiteral("Impresora Tickets"));
                prn->load();
                prn->show();
                prn->activate();
            },
            [&] { prn->txtCopias->setText(QStringLiteral("3")); }, [&] { prn->bAceptar->press(); },
            "UPDATE Impresoras SET TextoGracias = 'Gracias B' WHERE IdCodigoImpresora = 1 AND "
            "Impresora = 'Impresora Tickets'",
            "UPDATE Impresoras SET Copias = 5 WHERE IdCodigoImpresora = 1 AND Impresora = "
            "'Impresora Tickets'",
            "Copias",
            "SELECT TextoGracias, Copias FROM Impresoras WHERE IdCodigoImpresora = 1 AND "
            "Impresora = 'Impresora Tickets'",
            "UPDATE Impresoras SET TextoGracias = 'Gracias', Copias = 1 WHERE "
            "IdCodigoImpresora = 1 AND Impresora = 'Impresora Tickets'",
            { "Gracias B", "3.0000" }, { "Gracias", "5.0000" } },
        { "frmCateg",
            [&] {
                categ = abre<frmCateg>();
                muestra(categ->Data1, "IdCategoria", 9);
                categ->bModificar->press();
            },
            [&] { categ->cOrdenCocina->setText(QStringLiteral("4")); },
            [&] { categ->bAceptar->press(); },
            "UPDATE Categorias SET Descripcion = 'Cafés' WHERE IdCategoria = 9",
            "UPDATE Categorias SET OrdenPlatoCocina = 6 WHERE IdCategoria = 9", "Orden Cocina",
            "SELECT Descripcion, OrdenPlatoCocina FROM Categorias WHERE IdCategoria = 9",
            "UPDATE Categorias SET Descripcion = 'Cafés e Infusiones', OrdenPlatoCocina = 0 "
            "WHERE IdCategoria = 9",
            { "Cafés", "4.0000" }, { "Cafés e Infusiones", "6.0000" } },
        { "frmPara3",
            [&] {
                para3 = abre<frmPara3>();
                muestra(para3->Data1, "IdDepartamento", 3);
                para3->bModificar->press();
            },
            [&] { para3->txtFinFranja->setText(QStringLiteral("17:00")); },
            [&] { para3->bAceptar->press(); },
            "UPDATE Departamentos SET FranjaInicioB = '12:00:00' WHERE IdDepartamento = 3",
            "UPDATE Departamentos SET FranjaFinalB = '18:00:00' WHERE IdDepartamento = 3",
            "Fin Franja",
            "SELECT FranjaInicioB, FranjaFinalB FROM Departamentos WHERE IdDepartamento = 3",
            "UPDATE Departamentos SET FranjaInicioB = NULL, FranjaFinalB = NULL WHERE "
            "IdDepartamento = 3",
            { "12:00", "17:00" }, { "", "18:00" } },
        { "frmCPre",
            [&] {
                cpre = Forms::get<frmCPre>();
                cpre->aCat->setText(QStringLiteral("1"));
                cpre->aCod->setText(QStringLiteral("111"));
                cpre->activate();
            },
            [&] { cpre->cImporte(0)->setText(QStringLiteral("9")); },
            [&] { cpre->bAceptar->press(); },
            "UPDATE Productos SET Descripcion = 'Tosta T1' WHERE IdCategoria = 1 AND "
            "IdProducto = 111",
            "UPDATE Productos SET Precio = 7 WHERE IdCategoria = 1 AND IdProducto = 111", "Normal",
            "SELECT Descripcion, Precio FROM Productos WHERE IdCategoria = 1 AND IdProducto = 111",
            "UPDATE Productos SET Descripcion = 'Tosta', Precio = 5 WHERE IdCategoria = 1 AND "
            "IdProducto = 111",
            { "Tosta T1", "9.0000" }, { "Tosta", "7.0000" } },
    };
    auto b = secondConnection();
    ASSERT_TRUE(b);
    const auto fila = [&b](const char *lee) {
        QStringList valores;
        auto r = b->first(QString::fromUtf8(lee));
        EXPECT_TRUE(r.ok() && r->has_value());
        if (r.ok() && r->has_value())
            for (int i = 0; i < (*r)->count(); ++i)
                valores << texto((*r)->value(i));
        return valores;
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.ventana);
        for (const bool mismo : { false, true }) {
            if (!mismo && !c.otroCampo)
                continue;
            SCOPED_TRACE(mismo ? "the same field" : "another field");
            avisos.clear();
            c.modifica();
            c.edita();
            ASSERT_TRUE(avisos.isEmpty()) << avisos.join(u'\n').toStdString();
            ASSERT_TRUE(b->exec(QString::fromUtf8(mismo ? c.mismoCampo : c.otroCampo)).ok());
            c.acepta();
            if (mismo) {
                EXPECT_EQ(avisos.size(), 1) << avisos.join(u'\n').toStdString();
                EXPECT_TRUE(
                    avisos.value(0).contains(QStringLiteral("Otro terminal ha cambiado «%1»")
                                                 .arg(QString::fromUtf8(c.rotulo))))
                    << avisos.value(0).toStdString();
                EXPECT_EQ(fila(c.lee), c.delOtro);
            } else {
                EXPECT_TRUE(avisos.isEmpty()) << avisos.join(u'\n').toStdString();
                EXPECT_EQ(fila(c.lee), c.ambos);
            }
            // The next pass starts from the record as it was, on a window opened afresh.
            Forms::unloadAll();
            ASSERT_TRUE(b->exec(QString::fromUtf8(c.restablece)).ok());
        }
    }
}

} // namespace cambios_ajenos_tests
