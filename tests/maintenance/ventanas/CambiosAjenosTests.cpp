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
#include "plans/frmPlanos.h"
#include "platform/core/Importe.h"
#include "sales/panel/frmCfgPa.h"
#include "sales/panel/frmPanel.h"
#include "sales/panel/frmSubP.h"
#include "support/Dialogos.h"

#include <QSqlRecord>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <thread>

namespace cambios_ajenos_tests {

using namespace kuz;
using namespace kuz::maintenance;
using platform::Db;
using platform::Forms;
using platform::Importe;
using platform::Modal;

// Beside the demo site: department 3 (its calendar on Mondays), product 1/111 (its drink
// tariffs in every department), the restaurant's payment method 29, member 9, user "prueba",
// stock family 9, stock article 1/109, offer 9, parameter "lPrueba" of terminal "1" and the
// restaurant's ticket printer profile. The demo's own: the restaurant's starters panel (its
// page's keys 0 and 1 on products 101 and 102) and the wine tab's sub-panel "Tintos".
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
            "INSERT INTO Calendario (Departamento, Lunes, Martes) VALUES (3, 1, 0);"
            "INSERT INTO Tarifas_Escandallo (Categoria, Producto, FK_IDDepartamento, "
            "Precio_Chupito, Precio_Copa) SELECT 1, 111, IdDepartamento, 1, 2 FROM "
            "Departamentos UNION SELECT 1, 111, 0, 1, 2 FROM Departamentos;"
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

    // What a person does on one window, the same in every table below: open it on the record
    // and enter its change, type this terminal's change, save.
    struct Pasos
    {
        std::function<void()> modifica;
        std::function<void()> edita;
        std::function<void()> acepta;
        // Leaves the change with nothing saved (none where the window has no such key).
        std::function<void()> cancela = {};
    };
    const Pasos &pasos(const char *ventana)
    {
        if (m_pasos.empty())
            definePasos();
        const auto p = m_pasos.find(ventana);
        EXPECT_NE(p, m_pasos.end()) << ventana;
        static const Pasos ninguno { [] {}, [] {}, [] {} };
        return p == m_pasos.end() ? ninguno : p->second;
    }

    // A question the change itself asks (a key to replace, a family to give the tariffs to) is
    // answered yes by the script and is no notice of the save.
    void sinPregunta(const char16_t *pregunta)
    {
        avisos.removeIf([pregunta](const QString &a) { return a.contains(pregunta); });
    }

    QStringList avisos;

private:
    void definePasos();
    // The steps of a card with a list, Modificar and Aceptar keys: the list on the row whose
    // `columna` reads `valor`, Modificar, `edita`, Aceptar.
    template <typename T>
    Pasos ficha(const char *columna, const QVariant &valor, std::function<void(T &)> edita)
    {
        return {
            [this, columna, valor] {
                muestra(abre<T>()->Data1, columna, valor);
                Forms::get<T>()->bModificar->press();
            },
            [edita] { edita(*Forms::get<T>()); },
            [] { Forms::get<T>()->bAceptar->press(); },
            [] { Forms::get<T>()->bCancelar->press(); },
        };
    }

    std::map<std::string, Pasos> m_pasos;
    frmOfertas *m_ofertas = nullptr;
    frmIni *m_ini = nullptr;
    frmPrn *m_prn = nullptr;
    std::unique_ptr<sales::frmPanel> m_panel;
};
KUZ_INSTANTIATE_DB_TEST(CambiosAjenos);

void CambiosAjenos::definePasos()
{
    m_pasos["frmManD"] = ficha<frmManD>(
        "IdDepartamento", 3, [](auto &w) { w.cIVA->setText(QStringLiteral("21")); });
    m_pasos["frmProd"] = {
        [this] {
            muestra(abre<frmProd>()->Data1, "IdProducto", 111);
            Forms::get<frmProd>()->bModificar_Click();
        },
        [] { Forms::get<frmProd>()->cImporte[0]->setText(QStringLiteral("9")); },
        [] { Forms::get<frmProd>()->bAceptar_Click(); },
        [] { Forms::get<frmProd>()->bCancelar_Click(); },
    };
    // The drink tariffs of the department shown, typed in their panel and saved with the card.
    m_pasos["frmProd, Tarifas con la ficha"] = {
        m_pasos["frmProd"].modifica,
        [] { Forms::get<frmProd>()->txtPrecioChupitoM->setText(QStringLiteral("3")); },
        m_pasos["frmProd"].acepta,
        m_pasos["frmProd"].cancela,
    };
    // The dish's information text is saved from its own panel, whatever the mode.
    m_pasos["frmProd, Información Plato"] = {
        [this] {
            muestra(abre<frmProd>()->Data1, "IdProducto", 111);
            Forms::get<frmProd>()->Command8_Click();
        },
        [] { Forms::get<frmProd>()->txtInfoProducto->setPlainText(QStringLiteral("Sin gluten")); },
        [] { Forms::get<frmProd>()->Command9_Click(); },
    };
    // The same tariffs saved from their own panel; the question of giving them to the whole
    // family is answered no.
    m_pasos["frmProd, Tarifas"] = {
        [this] {
            muestra(abre<frmProd>()->Data1, "IdProducto", 111);
            Forms::get<frmProd>()->bTarifas_Click();
        },
        m_pasos["frmProd, Tarifas con la ficha"].edita,
        [this] {
            Forms::get<frmProd>()->Command6_Click();
            sinPregunta(u"Elige opción");
        },
    };
    m_pasos["frmPagos"] = ficha<frmPagos>(
        "IdCodFormaPago", 29, [](auto &w) { w.cCódigoFront->setText(QStringLiteral("CHR")); });
    m_pasos["frmPerso"] = ficha<frmPerso>("IdCodPersonal", 9, [](auto &w) {
        w.cCosteHora->setText(QStringLiteral("12"));
        for (int i = 0; i < w.ListDptos->topLevelItemCount(); ++i)
            w.ListDptos->topLevelItem(i)->setCheckState(0, Qt::Checked);
    });
    m_pasos["frmUsuario"] = ficha<frmUsuario>("Usuario", QStringLiteral("prueba"),
        [](auto &w) { w.cCosteHora->setText(QStringLiteral("12")); });
    m_pasos["frmArti"] = ficha<frmArti>(
        "IdProducto", 109, [](auto &w) { w.cCoste->setText(QStringLiteral("3")); });
    m_pasos["frmFamilia"] = ficha<frmFamilia>(
        "IdFamilia", 9, [](auto &w) { w.cDescripción->setText(QStringLiteral("Prueba A")); });
    m_pasos["frmOfertas"] = {
        [this] {
            m_ofertas = nueva<frmOfertas>();
            m_ofertas->load();
            m_ofertas->show();
            muestra(m_ofertas->Data1, "IdOferta", 9);
            m_ofertas->bModificar->press();
        },
        [this] { m_ofertas->txtValorDto->setText(QStringLiteral("20")); },
        [this] { m_ofertas->bAceptar->press(); },
        [this] { m_ofertas->bCancelar->press(); },
    };
    m_pasos["frmIni"] = {
        [this] {
            m_ini = nueva<frmIni>();
            m_ini->load();
            m_ini->activate();
            muestra(m_ini->Data1, "Parametro", QStringLiteral("lPrueba"));
            m_ini->bModificar->press();
        },
        [this] { m_ini->txtValor->setText(QStringLiteral("1")); },
        [this] { m_ini->Command1->press(); },
    };
    m_pasos["frmPrn"] = {
        [this] {
            m_prn = nueva<frmPrn>();
            m_prn->setProperty("nDpto", 1);
            m_prn->setProperty("cImpresora", QStringLiteral("Impresora Tickets"));
            m_prn->load();
            m_prn->show();
            m_prn->activate();
        },
        [this] { m_prn->txtCopias->setText(QStringLiteral("3")); },
        [this] { m_prn->bAceptar->press(); },
    };
    m_pasos["frmCateg"] = ficha<frmCateg>(
        "IdCategoria", 9, [](auto &w) { w.cOrdenCocina->setText(QStringLiteral("4")); });
    m_pasos["frmPara3"] = ficha<frmPara3>(
        "IdDepartamento", 3, [](auto &w) { w.txtFinFranja->setText(QStringLiteral("17:00")); });
    // The day boxes are saved to a table of their own in the same save.
    m_pasos["frmPara3, Calendario"] = {
        m_pasos["frmPara3"].modifica,
        [] { Forms::get<frmPara3>()->dias[1]->setChecked(true); },
        m_pasos["frmPara3"].acepta,
        m_pasos["frmPara3"].cancela,
    };
    m_pasos["frmPlanos"] = ficha<plans::frmPlanos>(
        "IdSala", 2, [](auto &w) { w.cDescripcion->setText(QStringLiteral("Terraza Norte")); });
    m_pasos["frmCPre"] = {
        [] {
            auto *w = Forms::get<frmCPre>();
            w->aCat->setText(QStringLiteral("1"));
            w->aCod->setText(QStringLiteral("111"));
            w->activate();
        },
        [] { Forms::get<frmCPre>()->cImporte(0)->setText(QStringLiteral("9")); },
        [] { Forms::get<frmCPre>()->bAceptar->press(); },
    };
    // The wine tab's sub-panel "Tintos" in the panel header editor, its order typed.
    m_pasos["frmPanel"] = {
        [this] {
            m_panel = std::make_unique<sales::frmPanel>();
            m_panel->cModo->setCaption(QString::fromLatin1(sales::frmPanel::kModificar));
            m_panel->seleccion.departamento = QStringLiteral("1");
            m_panel->seleccion.codigo = QStringLiteral("61");
            m_panel->show();
            m_panel->activate();
        },
        [this] { m_panel->nOrdenPanel->setText(QStringLiteral("5")); },
        [this] { m_panel->bAceptar->press(); },
        [this] { m_panel->bCancelar->press(); },
    };
    // The starters panel's order, typed in the panel list's box and confirmed with its key.
    m_pasos["frmCfgPa, Orden"] = {
        [] {
            terminal::Param.lActivaImagenesKUZ = QStringLiteral("0");
            auto *w = Forms::get<sales::frmCfgPa>();
            w->show();
            w->activate();
            w->dcPaneles->findFirst([](const QSqlRecord &r) {
                return r.value(QStringLiteral("IdCodigoPestana")).toInt() == 1;
            });
        },
        [] { Forms::get<sales::frmCfgPa>()->cOrdenPanel->setText(QStringLiteral("5")); },
        [] { Forms::get<sales::frmCfgPa>()->bOkOrden->press(); },
        // The list has no change to leave: the refusal shows the order as stored.
        [] { EXPECT_EQ(Forms::get<sales::frmCfgPa>()->cOrdenPanel->text(), QStringLiteral("7")); },
    };
    m_pasos["frmSubP"] = ficha<sales::frmSubP>(
        "IdCodigoPestana", 61, [](auto &w) { w.nOrdenPanel->setText(QStringLiteral("5")); });
    // The starters panel's page: key 1 replaced by product 111 of family 1 (the question of
    // replacing it answered yes).
    m_pasos["frmCfgPa"] = {
        [] {
            terminal::Param.lActivaImagenesKUZ = QStringLiteral("0");
            auto *w = Forms::get<sales::frmCfgPa>();
            w->show();
            w->activate();
            w->dcPaneles->findFirst([](const QSqlRecord &r) {
                return r.value(QStringLiteral("IdCodigoPestana")).toInt() == 1;
            });
            w->bModificar->press();
        },
        [this] {
            auto *w = Forms::get<sales::frmCfgPa>();
            w->cCodCategoría->setCaption(QStringLiteral("1"));
            w->bOrdenNum->click();
            w->Data1->findFirst([](const QSqlRecord &r) {
                return r.value(QStringLiteral("IdProducto")).toInt() == 111;
            });
            w->bModi->click();
            w->bBoton(0)->press();
            sinPregunta(u"ya posee contenido");
        },
        [] { Forms::get<sales::frmCfgPa>()->bAceptar->press(); },
    };
}

// The window on the record in Modificación with its person's change typed; the other terminal
// then stores a change of its own; Aceptar. Another field: both changes stand, with no notice.
// The same field: the notice names it, and the row keeps the other terminal's value alone.
TEST_P(CambiosAjenos, ASaveKeepsTheOtherTerminalsChangeAndRefusesTheSameFieldChangedTwice)
{
    struct Caso
    {
        // The window's steps (pasos).
        const char *ventana;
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
    // The drink tariffs of the department shown, saved from their own panel and with the card:
    // the other terminal changes every department's, the window saves the shown one's.
    const auto tarifas = [](const char *ventana) {
        return Caso { ventana,
            "UPDATE Tarifas_Escandallo SET Precio_Copa = 5 WHERE Categoria = 1 AND "
            "Producto = 111",
            "UPDATE Tarifas_Escandallo SET Precio_Chupito = 7 WHERE Categoria = 1 AND "
            "Producto = 111",
            "Tarifa Chupito",
            "SELECT MAX(Precio_Chupito), MIN(Precio_Copa) FROM Tarifas_Escandallo WHERE "
            "Categoria = 1 AND Producto = 111",
            "UPDATE Tarifas_Escandallo SET Precio_Chupito = 1, Precio_Copa = 2 WHERE "
            "Categoria = 1 AND Producto = 111",
            { "3.0000", "5.0000" }, { "7.0000", "2.0000" } };
    };
    const Caso casos[] = {
        { "frmManD",
            "UPDATE Departamentos SET Descripcion = 'Terraza Uno' WHERE IdDepartamento = 3",
            "UPDATE Departamentos SET IVA = 7 WHERE IdDepartamento = 3", "IVA",
            "SELECT Descripcion, IVA FROM Departamentos WHERE IdDepartamento = 3",
            "UPDATE Departamentos SET Descripcion = 'Terraza', IVA = 10 WHERE IdDepartamento = 3",
            { "Terraza Uno", "21.0000" }, { "Terraza", "7.0000" } },
        { "frmProd",
            "UPDATE Productos SET Descripcion = 'Tosta T1' WHERE IdCategoria = 1 AND "
            "IdProducto = 111",
            "UPDATE Productos SET Precio = 7 WHERE IdCategoria = 1 AND IdProducto = 111", "Normal",
            "SELECT Descripcion, Precio FROM Productos WHERE IdCategoria = 1 AND IdProducto = 111",
            "UPDATE Productos SET Descripcion = 'Tosta', Precio = 5 WHERE IdCategoria = 1 AND "
            "IdProducto = 111",
            { "Tosta T1", "9.0000" }, { "Tosta", "7.0000" } },
        { "frmPagos",
            "UPDATE Formas_Pago SET Descripcion = 'Cheque regalo' WHERE IdCodFormaPago = 29",
            "UPDATE Formas_Pago SET Codigo_Front = 'CHX' WHERE IdCodFormaPago = 29", "Código Front",
            "SELECT Descripcion, Codigo_Front FROM Formas_Pago WHERE IdCodFormaPago = 29",
            "UPDATE Formas_Pago SET Descripcion = 'Cheque', Codigo_Front = 'CHQ' WHERE "
            "IdCodFormaPago = 29",
            { "Cheque regalo", "CHR" }, { "Cheque", "CHX" } },
        { "frmPerso", "UPDATE Personal SET Nombre = 'Prueba Dos' WHERE IdCodPersonal = 9",
            "UPDATE Personal SET CostePersonal = 7 WHERE IdCodPersonal = 9", "Coste Hora",
            "SELECT Nombre, CostePersonal FROM Personal WHERE IdCodPersonal = 9",
            "UPDATE Personal SET Nombre = 'Prueba', CostePersonal = 0 WHERE IdCodPersonal = 9",
            { "Prueba Dos", "12.0000" }, { "Prueba", "7.0000" } },
        { "frmUsuario", "UPDATE Usuarios SET Nombre = 'Prueba Dos' WHERE Usuario = 'prueba'",
            "UPDATE Usuarios SET PrecioCostePersonal = 7 WHERE Usuario = 'prueba'", "Coste / Hora",
            "SELECT Nombre, PrecioCostePersonal FROM Usuarios WHERE Usuario = 'prueba'",
            "UPDATE Usuarios SET Nombre = 'Prueba', PrecioCostePersonal = 0 WHERE Usuario = "
            "'prueba'",
            { "Prueba Dos", "12.0000" }, { "Prueba", "7.0000" } },
        { "frmArti", "UPDATE ALM_ARTICULOS SET Descripcion = 'Prueba dos' WHERE IdProducto = 109",
            "UPDATE ALM_ARTICULOS SET PRECIO_COSTE = 7 WHERE IdProducto = 109", "Precio Coste",
            "SELECT Descripcion, PRECIO_COSTE FROM ALM_ARTICULOS WHERE IdProducto = 109",
            "UPDATE ALM_ARTICULOS SET Descripcion = 'Prueba', PRECIO_COSTE = 1 WHERE "
            "IdProducto = 109",
            { "Prueba dos", "3.0000" }, { "Prueba", "7.0000" } },
        { "frmFamilia", nullptr,
            "UPDATE ALM_Familias SET Descripcion = 'Prueba B' WHERE IdFamilia = 9", "Descripción",
            "SELECT Descripcion FROM ALM_Familias WHERE IdFamilia = 9",
            "UPDATE ALM_Familias SET Descripcion = 'Prueba' WHERE IdFamilia = 9", {},
            { "Prueba B" } },
        { "frmOfertas", "UPDATE TiposOfertas SET DESCRIPCION = 'Prueba B' WHERE IDOFERTA = 9",
            "UPDATE TiposOfertas SET Oferta_Porcentaje = 30 WHERE IDOFERTA = 9", "Valor % oferta",
            "SELECT DESCRIPCION, Oferta_Porcentaje FROM TiposOfertas WHERE IDOFERTA = 9",
            "UPDATE TiposOfertas SET DESCRIPCION = 'Prueba', Oferta_Porcentaje = 10 WHERE "
            "IDOFERTA = 9",
            { "Prueba B", "20.0000" }, { "Prueba", "30.0000" } },
        { "frmIni", "UPDATE Parametros_KUZ SET INFORMACION = 'otra' WHERE Parametro = 'lPrueba'",
            "UPDATE Parametros_KUZ SET Valor = '2' WHERE Parametro = 'lPrueba'", "Valor",
            "SELECT INFORMACION, Valor FROM Parametros_KUZ WHERE Parametro = 'lPrueba'",
            "UPDATE Parametros_KUZ SET INFORMACION = 'prueba', Valor = '0' WHERE Parametro = "
            "'lPrueba'",
            { "otra", "1.0000" }, { "prueba", "2.0000" } },
        { "frmPrn",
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
        { "frmCateg", "UPDATE Categorias SET Descripcion = 'Cafés' WHERE IdCategoria = 9",
            "UPDATE Categorias SET OrdenPlatoCocina = 6 WHERE IdCategoria = 9", "Orden Cocina",
            "SELECT Descripcion, OrdenPlatoCocina FROM Categorias WHERE IdCategoria = 9",
            "UPDATE Categorias SET Descripcion = 'Cafés e Infusiones', OrdenPlatoCocina = 0 "
            "WHERE IdCategoria = 9",
            { "Cafés", "4.0000" }, { "Cafés e Infusiones", "6.0000" } },
        { "frmPara3",
            "UPDATE Departamentos SET FranjaInicioB = '12:00:00' WHERE IdDepartamento = 3",
            "UPDATE Departamentos SET FranjaFinalB = '18:00:00' WHERE IdDepartamento = 3",
            "Fin Franja",
            "SELECT FranjaInicioB, FranjaFinalB FROM Departamentos WHERE IdDepartamento = 3",
            "UPDATE Departamentos SET FranjaInicioB = NULL, FranjaFinalB = NULL WHERE "
            "IdDepartamento = 3",
            { "12:00", "17:00" }, { "", "18:00" } },
        { "frmPara3, Calendario", "UPDATE Calendario SET Lunes = 0 WHERE Departamento = 3",
            "UPDATE Calendario SET Martes = 1 WHERE Departamento = 3", "Martes",
            "SELECT Lunes, Martes FROM Calendario WHERE Departamento = 3",
            "UPDATE Calendario SET Lunes = 1, Martes = 0 WHERE Departamento = 3",
            { "0.0000", "1.0000" }, { "1.0000", "1.0000" } },
        { "frmProd, Información Plato",
            "UPDATE Productos SET Descripcion = 'Tosta T1' WHERE IdCategoria = 1 AND "
            "IdProducto = 111",
            "UPDATE Productos SET InfoPlato = 'Picante' WHERE IdCategoria = 1 AND "
            "IdProducto = 111",
            "Información Plato",
            "SELECT Descripcion, InfoPlato FROM Productos WHERE IdCategoria = 1 AND "
            "IdProducto = 111",
            "UPDATE Productos SET Descripcion = 'Tosta', InfoPlato = NULL WHERE IdCategoria = 1 "
            "AND IdProducto = 111",
            { "Tosta T1", "Sin gluten" }, { "Tosta", "Picante" } },
        tarifas("frmProd, Tarifas"),
        tarifas("frmProd, Tarifas con la ficha"),
        { "frmPlanos",
            "UPDATE PlanosDepartamentos SET CaracterMesa = 'N' WHERE IdDepartamento = 1 AND "
            "IdSala = 2",
            "UPDATE PlanosDepartamentos SET Descripcion = 'Porche' WHERE IdDepartamento = 1 AND "
            "IdSala = 2",
            "Nombre plano",
            "SELECT Descripcion, CaracterMesa FROM PlanosDepartamentos WHERE IdDepartamento = 1 "
            "AND IdSala = 2",
            "UPDATE PlanosDepartamentos SET Descripcion = 'Terraza', CaracterMesa = 'T' WHERE "
            "IdDepartamento = 1 AND IdSala = 2",
            { "Terraza Norte", "N" }, { "Porche", "T" } },
        { "frmCPre",
            "UPDATE Productos SET Descripcion = 'Tosta T1' WHERE IdCategoria = 1 AND "
            "IdProducto = 111",
            "UPDATE Productos SET Precio = 7 WHERE IdCategoria = 1 AND IdProducto = 111", "Normal",
            "SELECT Descripcion, Precio FROM Productos WHERE IdCategoria = 1 AND IdProducto = 111",
            "UPDATE Productos SET Descripcion = 'Tosta', Precio = 5 WHERE IdCategoria = 1 AND "
            "IdProducto = 111",
            { "Tosta T1", "9.0000" }, { "Tosta", "7.0000" } },
        { "frmSubP",
            "UPDATE SubPestanas SET Descripcion = 'Tintos B' WHERE IdDepartamento = 1 AND "
            "IdCodigoPestana = 61",
            "UPDATE SubPestanas SET Orden = 7 WHERE IdDepartamento = 1 AND IdCodigoPestana = 61",
            "Orden",
            "SELECT Descripcion, Orden FROM SubPestanas WHERE IdDepartamento = 1 AND "
            "IdCodigoPestana = 61",
            "UPDATE SubPestanas SET Descripcion = 'Tintos', Orden = 1 WHERE IdDepartamento = 1 "
            "AND IdCodigoPestana = 61",
            { "Tintos B", "5.0000" }, { "Tintos", "7.0000" } },
        { "frmPanel",
            "UPDATE Pestanas SET Descripcion = 'Tintos B', Etiqueta = 'Tintos B' WHERE "
            "IdDepartamento = 1 AND IdCodigoPestana = 61",
            "UPDATE Pestanas SET Orden = 7 WHERE IdDepartamento = 1 AND IdCodigoPestana = 61",
            "Orden",
            "SELECT Descripcion, Etiqueta, Orden FROM Pestanas WHERE IdDepartamento = 1 AND "
            "IdCodigoPestana = 61",
            "UPDATE Pestanas SET Descripcion = 'Tintos', Etiqueta = 'Vinos tintos', Orden = 1 "
            "WHERE IdDepartamento = 1 AND IdCodigoPestana = 61",
            { "Tintos B", "Tintos B", "5.0000" }, { "Tintos", "Vinos tintos", "7.0000" } },
        { "frmCfgPa, Orden",
            "UPDATE Pestanas SET Descripcion = 'Entrantes B' WHERE IdDepartamento = 1 AND "
            "IdCodigoPestana = 1",
            "UPDATE Pestanas SET Orden = 7 WHERE IdDepartamento = 1 AND IdCodigoPestana = 1",
            "Orden Panel",
            "SELECT Descripcion, Orden FROM Pestanas WHERE IdDepartamento = 1 AND "
            "IdCodigoPestana = 1",
            "UPDATE Pestanas SET Descripcion = 'Entrantes', Orden = 1 WHERE IdDepartamento = 1 "
            "AND IdCodigoPestana = 1",
            { "Entrantes B", "5.0000" }, { "Entrantes", "7.0000" } },
        // The page's keys, each one a row: the other terminal changes key 2, or key 1 too.
        { "frmCfgPa",
            "UPDATE Botones SET IdProducto = 103 WHERE IdDepartamento = 1 AND IdCodigoPestana = "
            "1 AND IdCodigoBoton = 1",
            "UPDATE Botones SET IdProducto = 110 WHERE IdDepartamento = 1 AND IdCodigoPestana = "
            "1 AND IdCodigoBoton = 0",
            "Botón 1 (Tosta)",
            "SELECT (SELECT IdProducto FROM Botones WHERE IdDepartamento = 1 AND "
            "IdCodigoPestana = 1 AND IdCodigoBoton = 0), (SELECT IdProducto FROM Botones WHERE "
            "IdDepartamento = 1 AND IdCodigoPestana = 1 AND IdCodigoBoton = 1)",
            "UPDATE Botones SET IdProducto = CASE IdCodigoBoton WHEN 0 THEN 101 ELSE 102 END "
            "WHERE IdDepartamento = 1 AND IdCodigoPestana = 1 AND IdCodigoBoton IN (0, 1)",
            { "111.0000", "103.0000" }, { "110.0000", "102.0000" } },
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
        const Pasos &p = pasos(c.ventana);
        for (const bool mismo : { false, true }) {
            if (!mismo && !c.otroCampo)
                continue;
            SCOPED_TRACE(mismo ? "the same field" : "another field");
            avisos.clear();
            p.modifica();
            p.edita();
            ASSERT_TRUE(avisos.isEmpty()) << avisos.join(u'\n').toStdString();
            ASSERT_TRUE(b->exec(QString::fromUtf8(mismo ? c.mismoCampo : c.otroCampo)).ok());
            p.acepta();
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

// The window on the record in Modificación with its person's change typed; the other terminal
// deletes the record; Aceptar: the notice, once, and nothing written back, whatever the save
// writes (a panel's heading, a product, a plan, a page's keys).
TEST_P(CambiosAjenos, ASaveOverARecordAnotherTerminalDeletedIsRefusedAndWritesNothing)
{
    struct Caso
    {
        const char *ventana;
        // The other terminal deletes the rows of `tabla` that `donde` picks.
        const char *tabla;
        const char *donde;
        // The rows the save could write back, counted (none: those deleted).
        const char *cuenta = nullptr;
    };
    const char *const producto = "IdCategoria = 1 AND IdProducto = 111";
    const Caso casos[] = {
        { "frmPanel", "Pestanas", "IdDepartamento = 1 AND IdCodigoPestana = 61" },
        { "frmCfgPa, Orden", "Pestanas", "IdDepartamento = 1 AND IdCodigoPestana = 1" },
        { "frmCfgPa", "Pestanas", "IdDepartamento = 1 AND IdCodigoPestana = 1",
            "SELECT COUNT(*) FROM Botones WHERE IdDepartamento = 1 AND IdCodigoPestana = 1 AND "
            "IdProducto = 111" },
        { "frmProd", "Productos", producto },
        { "frmProd, Tarifas", "Tarifas_Escandallo", "Categoria = 1 AND Producto = 111" },
        { "frmCPre", "Productos", producto },
        { "frmCateg", "Categorias", "IdCategoria = 9" },
        { "frmSubP", "SubPestanas", "IdCodigoPestana = 61" },
        { "frmPlanos", "PlanosDepartamentos", "IdSala = 2" },
        { "frmPara3", "Departamentos", "IdDepartamento = 3" },
    };
    auto b = secondConnection();
    ASSERT_TRUE(b);
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.ventana);
        const QString tabla = QString::fromUtf8(c.tabla);
        const QString donde = QString::fromUtf8(c.donde);
        const QString cuenta = c.cuenta
            ? QString::fromUtf8(c.cuenta)
            : QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2").arg(tabla, donde);
        const Pasos &p = pasos(c.ventana);
        avisos.clear();
        p.modifica();
        p.edita();
        ASSERT_TRUE(avisos.isEmpty()) << avisos.join(u'\n').toStdString();
        // Kept aside on the other terminal's connection, to put back for the next case.
        ASSERT_TRUE(
            b->exec(QStringLiteral("CREATE TEMP TABLE Borradas AS SELECT * FROM %1 WHERE %2")
                        .arg(tabla, donde))
                .ok());
        const auto borradas = b->exec(QStringLiteral("DELETE FROM %1 WHERE %2").arg(tabla, donde));
        ASSERT_TRUE(borradas.ok() && *borradas > 0);
        const QString tras = b->scalar(cuenta).valueOr({}).toString();
        p.acepta();
        EXPECT_EQ(avisos.join(u'\n').toStdString(),
            "Error: Otro terminal ha borrado este registro mientras se editaba: no se ha "
            "guardado nada.");
        EXPECT_EQ(b->scalar(cuenta).valueOr({}).toString(), tras);
        Forms::unloadAll();
        ASSERT_TRUE(
            b->exec(QStringLiteral("INSERT INTO %1 SELECT * FROM Borradas").arg(tabla)).ok());
        ASSERT_TRUE(b->exec(QStringLiteral("DROP TABLE Borradas")).ok());
    }
}

// The refusal names the product card's box as the card captions it, the tariffs by the names the
// site gives them, not by their column or a fixed title.
TEST_P(CambiosAjenos, TheRefusalNamesTheProductsBoxAsTheCardCaptionsIt)
{
    sql(QStringLiteral("UPDATE Configuracion SET TextoTarifa0 = 'Normal', TextoTarifa1 = "
                       "'Terraza'"));
    struct Caso
    {
        std::function<void(frmProd &)> edita;
        const char *otro;
        const char *rotulo;
    };
    const Caso casos[] = {
        { [](frmProd &w) { w.cImporte[0]->setText(QStringLiteral("9")); },
            "UPDATE Productos SET Precio = 7 WHERE IdProducto = 111", "Normal" },
        { [](frmProd &w) { w.cImporte[1]->setText(QStringLiteral("9")); },
            "UPDATE Productos SET Precio1 = 7 WHERE IdProducto = 111", "Terraza" },
        { [](frmProd &w) { w.cCoste->setText(QStringLiteral("2")); },
            "UPDATE Productos SET PrecioCoste = 3 WHERE IdProducto = 111", "Coste" },
        { [](frmProd &w) { w.txtSuplementoMenu->setText(QStringLiteral("2")); },
            "UPDATE Productos SET SuplementoMenu = 3 WHERE IdProducto = 111", "Supl.Menú" },
        { [](frmProd &w) { w.txtPrecioVasoM->setText(QStringLiteral("4")); },
            "UPDATE Tarifas_Escandallo SET Precio_Copa = 6 WHERE Producto = 111", "Tarifa Copa" },
    };
    auto b = secondConnection();
    ASSERT_TRUE(b);
    const Pasos &p = pasos("frmProd");
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.rotulo);
        avisos.clear();
        p.modifica();
        c.edita(*Forms::get<frmProd>());
        ASSERT_TRUE(b->exec(QString::fromUtf8(c.otro)).ok());
        p.acepta();
        ASSERT_EQ(avisos.size(), 1) << avisos.join(u'\n').toStdString();
        EXPECT_TRUE(avisos.value(0).contains(
            QStringLiteral("Otro terminal ha cambiado «%1» mientras se editaba")
                .arg(QString::fromUtf8(c.rotulo))))
            << avisos.value(0).toStdString();
        Forms::unloadAll();
    }
}

// The refusal's advice leads to a save: after another terminal saved the field edited here,
// Cancelar and Modificar again fill the card from the row as it is now (not as the list read
// it), and the same change then saves with no notice.
TEST_P(CambiosAjenos, ModifyingAgainAfterTheRefusalFillsTheCardFromTheRowAndSaves)
{
    struct Caso
    {
        const char *ventana;
        // The other terminal's save of the field edited here, that field read back, and the
        // value this card gives it.
        const char *otro;
        const char *lee;
        const char *propio;
    };
    const Caso casos[] = {
        { "frmManD", "UPDATE Departamentos SET IVA = 7 WHERE IdDepartamento = 3",
            "SELECT IVA FROM Departamentos WHERE IdDepartamento = 3", "21.0000" },
        { "frmProd", "UPDATE Productos SET Precio = 7 WHERE IdCategoria = 1 AND IdProducto = 111",
            "SELECT Precio FROM Productos WHERE IdCategoria = 1 AND IdProducto = 111", "9.0000" },
        { "frmProd, Tarifas con la ficha",
            "UPDATE Tarifas_Escandallo SET Precio_Chupito = 7 WHERE Categoria = 1 AND "
            "Producto = 111",
            "SELECT Precio_Chupito FROM Tarifas_Escandallo WHERE Categoria = 1 AND Producto = "
            "111 AND FK_IDDepartamento = 1",
            "3.0000" },
        { "frmPagos", "UPDATE Formas_Pago SET Codigo_Front = 'CHX' WHERE IdCodFormaPago = 29",
            "SELECT Codigo_Front FROM Formas_Pago WHERE IdCodFormaPago = 29", "CHR" },
        { "frmPerso", "UPDATE Personal SET CostePersonal = 7 WHERE IdCodPersonal = 9",
            "SELECT CostePersonal FROM Personal WHERE IdCodPersonal = 9", "12.0000" },
        { "frmUsuario", "UPDATE Usuarios SET PrecioCostePersonal = 7 WHERE Usuario = 'prueba'",
            "SELECT PrecioCostePersonal FROM Usuarios WHERE Usuario = 'prueba'", "12.0000" },
        { "frmArti", "UPDATE ALM_ARTICULOS SET PRECIO_COSTE = 7 WHERE IdProducto = 109",
            "SELECT PRECIO_COSTE FROM ALM_ARTICULOS WHERE IdProducto = 109", "3.0000" },
        { "frmCateg", "UPDATE Categorias SET OrdenPlatoCocina = 6 WHERE IdCategoria = 9",
            "SELECT OrdenPlatoCocina FROM Categorias WHERE IdCategoria = 9", "4.0000" },
        { "frmPara3", "UPDATE Departamentos SET FranjaFinalB = '18:00:00' WHERE IdDepartamento = 3",
            "SELECT FranjaFinalB FROM Departamentos WHERE IdDepartamento = 3", "17:00" },
        { "frmPara3, Calendario", "UPDATE Calendario SET Martes = 1 WHERE Departamento = 3",
            "SELECT Martes FROM Calendario WHERE Departamento = 3", "1.0000" },
        { "frmPlanos",
            "UPDATE PlanosDepartamentos SET Descripcion = 'Porche' WHERE IdDepartamento = 1 AND "
            "IdSala = 2",
            "SELECT Descripcion FROM PlanosDepartamentos WHERE IdDepartamento = 1 AND IdSala = 2",
            "Terraza Norte" },
        { "frmSubP",
            "UPDATE SubPestanas SET Orden = 7 WHERE IdDepartamento = 1 AND IdCodigoPestana = 61",
            "SELECT Orden FROM SubPestanas WHERE IdDepartamento = 1 AND IdCodigoPestana = 61",
            "5.0000" },
        { "frmPanel",
            "UPDATE Pestanas SET Orden = 7 WHERE IdDepartamento = 1 AND IdCodigoPestana = 61",
            "SELECT Orden FROM Pestanas WHERE IdDepartamento = 1 AND IdCodigoPestana = 61",
            "5.0000" },
        { "frmCfgPa, Orden",
            "UPDATE Pestanas SET Orden = 7 WHERE IdDepartamento = 1 AND IdCodigoPestana = 1",
            "SELECT Orden FROM Pestanas WHERE IdDepartamento = 1 AND IdCodigoPestana = 1",
            "5.0000" },
    };
    auto b = secondConnection();
    ASSERT_TRUE(b);
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.ventana);
        const Pasos &p = pasos(c.ventana);
        ASSERT_TRUE(p.cancela);
        avisos.clear();
        p.modifica();
        p.edita();
        ASSERT_TRUE(b->exec(QString::fromUtf8(c.otro)).ok());
        p.acepta();
        ASSERT_EQ(avisos.size(), 1) << avisos.join(u'\n').toStdString();
        ASSERT_TRUE(avisos.value(0).contains(u"Cancele y vuelva a modificar la ficha"));
        avisos.clear();
        p.cancela();
        p.modifica();
        p.edita();
        p.acepta();
        EXPECT_TRUE(avisos.isEmpty()) << avisos.join(u'\n').toStdString();
        auto ahora = b->first(QString::fromUtf8(c.lee));
        ASSERT_TRUE(ahora.ok() && ahora->has_value());
        EXPECT_EQ(texto((*ahora)->value(0)), QString::fromUtf8(c.propio));
        Forms::unloadAll();
    }
}

// The other terminal saves the field edited here just after this save's check, as its own save
// does: it locks the row, reads it and writes only over the value its card was filled from. The
// check and the writes are one transaction holding the row, so the other waits for it and then
// finds the change made here (or gives up waiting): the field keeps this save's value with no
// notice. Had the other written in between, this save would have to be refused instead.
TEST_P(CambiosAjenos, AnotherTerminalsSaveRightAfterTheCheckWaitsForTheSaveAndFindsItsChange)
{
    struct Caso
    {
        const char *ventana;
        // The field as both cards were filled, as this card leaves it, and the other's save.
        const char *lee;
        const char *cargado;
        const char *propio;
        const char *escribe;
    };
    const Caso casos[] = {
        { "frmManD", "SELECT IVA FROM Departamentos WHERE IdDepartamento = 3", "10.0000", "21.0000",
            "UPDATE Departamentos SET IVA = 7 WHERE IdDepartamento = 3" },
        { "frmProd", "SELECT Precio FROM Productos WHERE IdCategoria = 1 AND IdProducto = 111",
            "5.0000", "9.0000",
            "UPDATE Productos SET Precio = 7 WHERE IdCategoria = 1 AND IdProducto = 111" },
        { "frmPerso", "SELECT CostePersonal FROM Personal WHERE IdCodPersonal = 9", "0.0000",
            "12.0000", "UPDATE Personal SET CostePersonal = 7 WHERE IdCodPersonal = 9" },
    };
    auto b = secondConnection();
    ASSERT_TRUE(b);
    const bool postgres = isPostgres();
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.ventana);
        const Pasos &p = pasos(c.ventana);
        avisos.clear();
        p.modifica();
        p.edita();
        ASSERT_TRUE(avisos.isEmpty()) << avisos.join(u'\n').toStdString();
        // What the other terminal's save came to: it wrote, found the field changed, or could
        // not take the row.
        enum class Otro { Pendiente, Escrito, Cambiado, Rehusado };
        std::atomic<Otro> otro { Otro::Pendiente };
        std::thread hilo;
        VentanaMantenimiento::alComprobar = [&] {
            hilo = otroTerminal([&](Db &otra) {
                platform::Transaction t(otra);
                const auto fila = t.active()
                    ? otra.first(QString::fromUtf8(c.lee)
                        + (postgres ? QStringLiteral(" FOR UPDATE") : QString()))
                    : platform::Result<std::optional<QSqlRecord>>::failure(t.error());
                if (!fila.ok() || !fila->has_value()) {
                    otro = Otro::Rehusado;
                } else if (texto((*fila)->value(0)) != QString::fromUtf8(c.cargado)) {
                    otro = Otro::Cambiado;
                } else {
                    const bool hecho
                        = otra.exec(QString::fromUtf8(c.escribe)).ok() && t.commit().ok();
                    otro = hecho ? Otro::Escrito : Otro::Rehusado;
                }
            });
            // On SQLite the other's start gives no sign of its wait: it is given the time to
            // write, which only a save that holds nothing lets it do.
            for (int i = 0; i < 50 && otro == Otro::Pendiente; ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
        };
        p.acepta();
        VentanaMantenimiento::alComprobar = nullptr;
        if (hilo.joinable())
            hilo.join();
        EXPECT_NE(otro.load(), Otro::Pendiente) << "the save ran no check";
        EXPECT_NE(otro.load(), Otro::Escrito) << "the other terminal wrote inside the save";
        EXPECT_TRUE(avisos.isEmpty()) << avisos.join(u'\n').toStdString();
        auto ahora = b->first(QString::fromUtf8(c.lee));
        ASSERT_TRUE(ahora.ok() && ahora->has_value());
        EXPECT_EQ(texto((*ahora)->value(0)), QString::fromUtf8(c.propio));
        Forms::unloadAll();
    }
}

// The page's keys are rows another terminal may add or delete too: a key it added or deleted
// that this card left alone stays as it left it; a key both changed, whether one of them
// emptied it or not, refuses the save and nothing is written.
TEST_P(CambiosAjenos, AKeyAnotherTerminalAddsOrDeletesStaysAndOneBothChangedIsRefused)
{
    struct Caso
    {
        const char *nombre;
        const char *otro;
        // Empties key 1 instead of giving it product 111.
        bool vacia;
        const char *aviso;
        const char *pagina;
    };
    const Caso casos[] = {
        { "the other fills key 11",
            "INSERT INTO Botones (IdDepartamento, IdCodigoPestana, IdCodigoBoton, IdCategoria, "
            "IdProducto, nSubPanel, PosOriginal) VALUES (1, 1, 10, 1, 110, 0, 0)",
            false, nullptr, "0|111 1|102 2|103 3|104 4|105 5|106 6|107 7|108 8|109 9|110 10|110" },
        { "the other empties key 2",
            "DELETE FROM Botones WHERE IdDepartamento = 1 AND IdCodigoPestana = 1 AND "
            "IdCodigoBoton = 1",
            false, nullptr, "0|111 2|103 3|104 4|105 5|106 6|107 7|108 8|109 9|110" },
        { "the other empties key 1, changed here",
            "DELETE FROM Botones WHERE IdDepartamento = 1 AND IdCodigoPestana = 1 AND "
            "IdCodigoBoton = 0",
            false, "Botón 1 (Tosta)", "1|102 2|103 3|104 4|105 5|106 6|107 7|108 8|109 9|110" },
        { "the other changes key 1, emptied here",
            "UPDATE Botones SET IdProducto = 110 WHERE IdDepartamento = 1 AND IdCodigoPestana = "
            "1 AND IdCodigoBoton = 0",
            true, "Botón 1", "0|110 1|102 2|103 3|104 4|105 5|106 6|107 7|108 8|109 9|110" },
    };
    auto b = secondConnection();
    ASSERT_TRUE(b);
    const auto pagina = [this] {
        return filas({ "SELECT IdCodigoBoton, IdProducto FROM Botones WHERE IdDepartamento = 1 "
                       "AND IdCodigoPestana = 1 ORDER BY IdCodigoBoton" })
            .join(u' ');
    };
    const QString inicial = pagina();
    const Pasos &p = pasos("frmCfgPa");
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        avisos.clear();
        p.modifica();
        if (c.vacia) {
            auto *w = Forms::get<sales::frmCfgPa>();
            w->bBoton(0)->press();
            w->bEliminar2->press();
            sinPregunta(u"eliminar el Botón");
        } else {
            p.edita();
        }
        ASSERT_TRUE(avisos.isEmpty()) << avisos.join(u'\n').toStdString();
        ASSERT_TRUE(b->exec(QString::fromUtf8(c.otro)).ok());
        p.acepta();
        if (c.aviso) {
            EXPECT_EQ(avisos.size(), 1) << avisos.join(u'\n').toStdString();
            EXPECT_TRUE(avisos.value(0).contains(
                QStringLiteral("Otro terminal ha cambiado «%1»").arg(QString::fromUtf8(c.aviso))))
                << avisos.value(0).toStdString();
        } else {
            EXPECT_TRUE(avisos.isEmpty()) << avisos.join(u'\n').toStdString();
        }
        EXPECT_EQ(pagina(), QString::fromUtf8(c.pagina));
        Forms::unloadAll();
        sql(QStringLiteral("DELETE FROM Botones WHERE IdDepartamento = 1 AND IdCodigoPestana = 1;"
                           "INSERT INTO Botones (IdDepartamento, IdCodigoPestana, IdCodigoBoton, "
                           "IdCategoria, IdProducto, nSubPanel, PosOriginal) SELECT 1, 1, "
                           "IdProducto - 101, 1, IdProducto, 0, IdProducto - 101 FROM Productos "
                           "WHERE IdCategoria = 1 AND IdProducto BETWEEN 101 AND 110"));
        ASSERT_EQ(pagina(), inicial);
    }
}

// A sub-panel whose number this card changes: another terminal's description goes back into
// the row under its new number, beside the number given here.
TEST_P(CambiosAjenos, ASubPanelRenumberedHereKeepsTheOtherTerminalsDescription)
{
    auto b = secondConnection();
    ASSERT_TRUE(b);
    auto *w = abre<sales::frmSubP>();
    muestra(w->Data1, "IdCodigoPestana", 61);
    w->bModificar->press();
    w->cCodSub->setText(QStringLiteral("3"));
    ASSERT_TRUE(b->exec(QStringLiteral("UPDATE SubPestanas SET Descripcion = 'Tintos B' WHERE "
                                       "IdDepartamento = 1 AND IdCodigoPestana = 61"))
                    .ok());
    w->bAceptar->press();
    EXPECT_TRUE(avisos.isEmpty()) << avisos.join(u'\n').toStdString();
    auto r = b->first(QStringLiteral("SELECT IdCodigoSubPestana, Descripcion FROM SubPestanas "
                                     "WHERE IdDepartamento = 1 AND IdCodigoPestana = 61"));
    ASSERT_TRUE(r.ok() && r->has_value());
    EXPECT_EQ((*r)->value(0).toInt(), 3);
    EXPECT_EQ((*r)->value(1).toString(), QStringLiteral("Tintos B"));
}

} // namespace cambios_ajenos_tests
