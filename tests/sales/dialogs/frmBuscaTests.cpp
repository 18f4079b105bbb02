// The product search: its list, its filters, and the line it books on the sales screen.
#include "sales/dialogs/frmBusca.h"

#include "dialogs/Avisos.h"
#include "dialogs/frmNum.h"
#include "platform/core/Clock.h"
#include "platform/core/Importe.h"
#include "platform/forms/Forms.h"
#include "platform/forms/Modal.h"
#include "sales/fKUZ.h"
#include "support/DbFixture.h"
#include "support/Importes.h"
#include "support/PantallaVentas.h"
#include "terminal/Globals.h"
#include "terminal/TerminalParams.h"

#include <QDialog>
#include <QSqlRecord>

#include <functional>
#include <optional>
#include <vector>

#include <gtest/gtest.h>

using namespace kuz;
using namespace kuz::platform;
using kuz::test::eur;

namespace {

TEST(ProductSearchPattern, WildcardsAndTheEscapeAreLiteral)
{
    struct Caso
    {
        const char *texto, *patron;
    };
    const Caso casos[] = {
        { "caña", "%caña%" },
        { "100%", "%100!%%" },
        { "a_1", "%a!_1%" },
        { "¡ojo!", "%¡ojo!!%" },
        { "O'Neill", "%O'Neill%" },
    };
    for (const Caso &c : casos)
        EXPECT_EQ(sales::patronContiene(QString::fromUtf8(c.texto)).toStdString(), c.patron);
}

// Department 1 sells at its first tariff, Precio3 (ProdPrecio1 = 3). Table 12 has two lines,
// the last one of ticket 57 in state "Pendiente"; waiter 5 serves.
class ProductSearch : public test::DbTest
{
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        test::parametrosPantallaVentas();
        cIDKuz = QStringLiteral("T3");
        sql(QStringLiteral(
            "INSERT INTO Departamentos (IdDepartamento, Descripcion, ProdPrecio1) VALUES "
            "(1, 'Restaurante', 3);"
            "INSERT INTO Personal (IdCodPersonal, Nombre) VALUES (5, 'Ana');"
            "INSERT INTO Categorias (IdCategoria, Descripcion, OrdenPlatoCocina) VALUES "
            "(1, 'Bebidas', 0), (2, 'Cocina', 2);"
            "INSERT INTO Productos (IdCategoria, IdProducto, Descripcion, CodigoBarras, Precio, "
            "Precio1, Precio2, Precio3, Desactivado) VALUES "
            "(1, 1, 'Caña', '8410001', 1.00, 1.10, 1.20, 0.10, 0), "
            "(1, 2, 'Cañada de cordero', '8410002', 9, 9, 9, 9, 1), "
            "(2, 1, 'Tapa 100% casera', 'A_1', 3, 3.10, 3.20, 0.20, 0), "
            "(2, 2, 'Tapa 1000 gramos', 'AB1', 4, 4, 4, 4, 0), "
            "(2, 3, 'Café O''Neill', '8410003', 1.30, 1.40, 0.30, 1.50, NULL);"
            "INSERT INTO TiraAbierta (Departamento, Mesa, Secuencia, Comensales, Categoria, "
            "Codigo, Unidades, Importe, N_Tiquet, Edo, TipoCargo, Tarifa) VALUES "
            "(1, '12', 1, 3, 1, 1, 1, 0.10, 57, 'Abierta', 'A', 'N'), "
            "(1, '12', 2, 3, 1, 1, 1, 0.10, 57, 'Pendiente', 'A', 'N');"));
        // Just after midnight on the night the clocks go forward.
        Clock::set(QDateTime(QDate(2026, 3, 29), QTime(0, 0, 5)));
        v = Forms::get<sales::fKUZ>();
        v->frm = v;
        script();
        v->lPosicionandoMesa = true;
        v->cCodDpto->setCaption(QStringLiteral("1"));
        v->cCamarero->setCaption(QStringLiteral("5"));
        v->cMesa->setCaption(QStringLiteral("12"));
        v->lPosicionandoMesa = false;
        v->LeeMesas();
        dialogos.clear();
        cMonedaDpto = QStringLiteral("EUR");
    }

    // Every dialog is recorded; notices by title and text, the keypad types `teclado`, the
    // search runs `enBusca`.
    void script()
    {
        Modal::script([this](QDialog &d) {
            const QString n = d.objectName();
            if (n == QLatin1String("frmAviso")) {
                dialogos << d.windowTitle() + QStringLiteral(": ")
                        + static_cast<app::frmAviso &>(d).cMsg->caption();
                d.accept();
            } else if (n == QLatin1String("frmNum")) {
                dialogos << QStringLiteral("frmNum ") + d.windowTitle();
                auto &t = static_cast<app::frmNum &>(d);
                for (QChar c : teclado)
                    t.pressKey(c.digitValue());
                t.bAceptar->press();
            } else if (n == QLatin1String("frmBusca")) {
                auto &b = static_cast<sales::frmBusca &>(d);
                timer2Activo = v->Timer2->enabled();
                if (enBusca)
                    enBusca(b);
                abierta = d.isVisible();
                d.hide();
            } else {
                dialogos << n;
                d.reject();
            }
        });
    }

    // The search opened from the sales screen, as its search key does.
    void busca(std::function<void(sales::frmBusca &)> accion)
    {
        enBusca = std::move(accion);
        sales::frmBusca b;
        b.frm = v;
        v->Timer2->setEnabled(true);
        Modal::run(b);
    }

    static std::vector<std::pair<int, int>> listados(const sales::frmBusca &b)
    {
        std::vector<std::pair<int, int>> r;
        for (int i = 0; i < b.Data1->rowCount(); ++i)
            r.emplace_back(b.Data1->value(i, QStringLiteral("IdCategoria")).toInt(),
                b.Data1->value(i, QStringLiteral("IdProducto")).toInt());
        return r;
    }

    static void elige(sales::frmBusca &b, int categoria, int producto)
    {
        ASSERT_TRUE(b.Data1->findFirst([&](const QSqlRecord &r) {
            return r.value(QStringLiteral("IdCategoria")).toInt() == categoria
                && r.value(QStringLiteral("IdProducto")).toInt() == producto;
        }));
    }

    int lineas(const QString &mesa)
    {
        return db()
            .scalar(QStringLiteral("SELECT COUNT(*) FROM TiraAbierta WHERE Mesa = ?"), { mesa })
            .value()
            .toInt();
    }

    sales::fKUZ *v = nullptr;
    QStringList dialogos;
    QString teclado;
    std::function<void(sales::frmBusca &)> enBusca;
    bool timer2Activo = true;
    bool abierta = false;
};

TEST_P(ProductSearch, FiltersByDescriptionOrCodeWithTheTextTakenLiterally)
{
    using Lista = std::vector<std::pair<int, int>>;
    struct Caso
    {
        const char *nombre;
        const char *descripcion; // typed into cBusca, when not null
        const char *codigo; // then into cBuscaCodInterno, when not null
        Lista esperada;
    };
    const Caso casos[] = {
        { "todo el catálogo activo", nullptr, nullptr, { { 1, 1 }, { 2, 1 }, { 2, 2 }, { 2, 3 } } },
        { "parte de la descripción, sin desactivados", "caña", nullptr, { { 1, 1 } } },
        { "mayúsculas", "TAPA", nullptr, { { 2, 1 }, { 2, 2 } } },
        { "un % es un %", "100%", nullptr, { { 2, 1 } } },
        { "un apóstrofo", "o'neill", nullptr, { { 2, 3 } } },
        { "nada encontrado", "zzz", nullptr, {} },
        { "código", nullptr, "841000", { { 1, 1 }, { 2, 3 } } },
        { "un _ es un _", nullptr, "A_1", { { 2, 1 } } },
        { "el último filtro manda", "tapa", "8410003", { { 2, 3 } } },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        Lista vista;
        busca([&](sales::frmBusca &b) {
            EXPECT_TRUE(b.cBusca->text().isEmpty());
            if (c.descripcion)
                b.cBusca->setText(QString::fromUtf8(c.descripcion));
            if (c.codigo)
                b.cBuscaCodInterno->setText(QString::fromUtf8(c.codigo));
            vista = listados(b);
            // Emptying a box leaves the list as it stands.
            b.cBusca->clear();
            b.cBuscaCodInterno->clear();
            EXPECT_EQ(listados(b), vista);
            b.bCancelar2->press();
        });
        EXPECT_EQ(vista, c.esperada);
        EXPECT_FALSE(abierta);
    }
    EXPECT_FALSE(timer2Activo);
    EXPECT_TRUE(dialogos.isEmpty()) << dialogos.join(u'|').toStdString();
    EXPECT_EQ(lineas(QStringLiteral("12")), 2);
}

TEST_P(ProductSearch, AcceptBooksTheProductOnTheTable)
{
    struct Caso
    {
        const char *nombre;
        int categoria, producto;
        const char *panta;
        int tarifa; // pressed tariff button, 0 none
        const char *mesa;
        bool obliPax;
        const char *comensalesPantalla;
        int curso; // pressed course button + 1, 0 none
        // Expected
        int secuencia, comensales, nTiquet;
        const char *edo;
        double unidades;
        Importe importe;
        const char *letra;
        int orden, nMesaOrden;
        QStringList dialogos;
        bool preguntaPersona = false; // the department asks each dish's seat
        int persona = 0;
    };
    const Caso casos[] = {
        { "mesa con líneas", 1, 1, "2*", 0, "12", false, "", 0, 3, 3, 57, "Pendiente", 2,
            eur("0.10"), "N", 0, 12, {} },
        { "tarifa 1 y curso", 2, 1, "", 1, "12", false, "", 3, 3, 3, 57, "Pendiente", 1,
            eur("3.10"), "M", 3, 12, {} },
        { "mesa nueva con pax obligatorios", 2, 3, "1", 0, "B3", true, "", 0, 1, 4, 0, "Abierta", 1,
            eur("1.50"), "N", 0, 0,
            { QStringLiteral("Usuario no Autorizado: Debes introducir los Paxs"),
                QStringLiteral("frmNum INTRODUCE COMENSALES") } },
        { "mesa nueva con pax puestos", 1, 1, "", 2, "30", true, "6", 0, 1, 6, 0, "Abierta", 1,
            eur("1.20"), "T", 0, 30, {} },
        { "mesa nueva sin pax", 1, 1, "", 0, "31", false, "", 0, 1, 1, 0, "Abierta", 1, eur("0.10"),
            "N", 0, 31, {} },
        { "el plato a una persona", 1, 1, "", 0, "12", false, "", 0, 3, 3, 57, "Pendiente", 1,
            eur("0.10"), "N", 0, 12, { QStringLiteral("frmNum Asigna Plato a Persona") }, true, 4 },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        sql(QStringLiteral("DELETE FROM TiraAbierta WHERE Mesa <> '12' OR Secuencia > 2"));
        Param.lObliPax = QString::fromLatin1(c.obliPax ? "1" : "0");
        db().exec(QStringLiteral("UPDATE Departamentos SET PreguntaPosicionPlato = ?"),
            { c.preguntaPersona ? 1 : 0 });
        teclado = QStringLiteral("4");
        v->lPosicionandoMesa = true;
        v->cMesa->setCaption(QString::fromLatin1(c.mesa));
        v->lPosicionandoMesa = false;
        v->cComensales->setCaption(QString::fromLatin1(c.comensalesPantalla));
        v->cPanta->setText(QString::fromLatin1(c.panta));
        for (int i = 0; i < 3; ++i)
            v->bTarifa(i)->setValue(i == c.tarifa && c.tarifa > 0);
        for (int i = 0; i <= 4; ++i)
            v->bOrden(i)->setValue(i + 1 == c.curso);
        v->nPosPlato->setCaption(QString());
        // Left over from an earlier press: must not reach this line.
        v->DescCombi = QStringLiteral("Copa");
        v->CodCombi = 9;
        v->cAtributo = QStringLiteral("Con hielo");
        v->Suplemento = eur("0.50");
        const QString moneda = cMonedaDpto;
        dialogos.clear();
        const int antes = lineas(QString::fromLatin1(c.mesa));

        busca([&](sales::frmBusca &b) {
            elige(b, c.categoria, c.producto);
            b.bAceptar2->press();
        });
        v->bTarifa(c.tarifa)->setValue(false);

        EXPECT_FALSE(abierta);
        EXPECT_EQ(dialogos, c.dialogos) << dialogos.join(u'|').toStdString();
        EXPECT_EQ(lineas(QString::fromLatin1(c.mesa)), antes + 1);
        const auto fila = db().first(
            QStringLiteral("SELECT * FROM TiraAbierta WHERE Mesa = ? AND Secuencia = ?"),
            { QString::fromLatin1(c.mesa), c.secuencia });
        ASSERT_TRUE(fila.ok() && fila->has_value()) << fila.error().toStdString();
        const QSqlRecord &r = **fila;
        auto s
            = [&](const char *col) { return r.value(QLatin1String(col)).toString().toStdString(); };
        auto n = [&](const char *col) { return r.value(QLatin1String(col)).toInt(); };
        EXPECT_EQ(n("Departamento"), 1);
        EXPECT_EQ(n("Comensales"), c.comensales);
        EXPECT_EQ(n("Categoria"), c.categoria);
        EXPECT_EQ(n("Codigo"), c.producto);
        EXPECT_EQ(n("N_Tiquet"), c.nTiquet);
        EXPECT_EQ(n("Camarero"), 5);
        EXPECT_EQ(n("Orden"), c.orden);
        EXPECT_EQ(s("Atributo"), "");
        EXPECT_EQ(n("compuesto"), 0);
        EXPECT_TRUE(r.value(QStringLiteral("Desc")).isNull());
        EXPECT_DOUBLE_EQ(r.value(QStringLiteral("Unidades")).toDouble(), c.unidades);
        EXPECT_EQ(Importe::fromVariant(r.value(QStringLiteral("Importe"))).value(), c.importe);
        EXPECT_EQ(r.value(QStringLiteral("Fecha")).toDate(), QDate(2026, 3, 29));
        EXPECT_EQ(r.value(QStringLiteral("Hora")).toTime(), QTime(0, 0, 5));
        EXPECT_EQ(s("Habitacion"), "");
        EXPECT_EQ(n("FormadePago"), 0);
        EXPECT_EQ(n("Reserva"), 0);
        EXPECT_EQ(s("Edo"), c.edo);
        EXPECT_EQ(s("IDKuz"), "T3");
        EXPECT_EQ(s("Moneda"), moneda.toStdString());
        EXPECT_EQ(s("Tarifa"), c.letra);
        EXPECT_EQ(n("nMesaOrden"), c.nMesaOrden);
        EXPECT_EQ(n("CodCombinado"), 0);
        EXPECT_EQ(n("CatCombinado"), 0);
        EXPECT_TRUE(Importe::fromVariant(r.value(QStringLiteral("ImporteCombinado")), Importe())
                        .value()
                        .isZero());
        EXPECT_EQ(s("DescCombinado"), "");
        EXPECT_EQ(s("TipoCargo"), "A");
        EXPECT_EQ(s("FK_CODUNIDAD"), "");
        EXPECT_EQ(n("Persona"), c.persona);
        EXPECT_EQ(v->nPosPlato->caption().toStdString(), std::to_string(c.persona));
        // The screen shows the new line.
        EXPECT_EQ(v->Data1->rowCount(), antes + 1);
    }
}

TEST_P(ProductSearch, RefusedBookingsWriteNothing)
{
    struct Caso
    {
        const char *nombre;
        const char *mesa, *camarero, *panta;
        bool tarifa2, visualizaPrecio;
        bool abierta;
        QStringList dialogos;
    };
    const Caso casos[] = {
        { "sin mesa", "", "5", "", false, false, false,
            { QStringLiteral("Buscar: No hay ninguna mesa abierta: abra una mesa antes de buscar "
                             "el artículo.") } },
        { "sin camarero", "12", "", "", false, false, false,
            { QStringLiteral(
                "Buscar: Debes seleccionar un Camarero antes de añadir el artículo.") } },
        { "cantidad que no es número", "12", "5", "2x", false, false, true,
            { QStringLiteral("Buscar: La cantidad del teclado no es un número.") } },
        { "solo ver el precio", "12", "5", "3", true, true, true,
            { QStringLiteral("Precio del Producto: Precio: 0,90") } },
        { "ver el precio sin cantidad", "12", "5", "", true, true, true,
            { QStringLiteral("Precio del Producto: Precio: 0,3") } },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        Param.lVisualizaPrecio = QString::fromLatin1(c.visualizaPrecio ? "1" : "0");
        v->lPosicionandoMesa = true;
        v->cMesa->setCaption(QString::fromLatin1(c.mesa));
        v->cCamarero->setCaption(QString::fromLatin1(c.camarero));
        v->lPosicionandoMesa = false;
        v->cPanta->setText(QString::fromLatin1(c.panta));
        v->bTarifa(2)->setValue(c.tarifa2);
        dialogos.clear();
        busca([&](sales::frmBusca &b) {
            elige(b, 2, 3);
            b.bAceptar2->press();
        });
        EXPECT_EQ(abierta, c.abierta);
        EXPECT_EQ(dialogos, c.dialogos) << dialogos.join(u'|').toStdString();
        EXPECT_EQ(
            db().scalar(QStringLiteral("SELECT COUNT(*) FROM TiraAbierta")).value().toInt(), 2);
    }
    v->bTarifa(2)->setValue(false);
}

// A product found with an automatic combo brings its three components onto a table that had
// no lines: numbers 2 to 4 after its own, ticket 0, "Abierta", the typed covers (1 when none).
TEST_P(ProductSearch, AnAutomaticComboBringsItsComponents)
{
    sql(QStringLiteral("INSERT INTO Combos (IdCategoria, IdProducto, Automatico, Categoria, "
                       "Codigo, Orden, Unidades, CogerUnidadAuto) VALUES "
                       "(1, 1, 1, 2, 1, 0, 1, 0), (1, 1, 1, 2, 3, 10, 1, 0), "
                       "(1, 1, 1, 1, 1, 20, 1, 0)"));
    v->lPosicionandoMesa = true;
    v->cMesa->setCaption(QStringLiteral("31"));
    v->lPosicionandoMesa = false;
    v->cComensales->setCaption(QString());
    v->cPanta->clear();
    busca([&](sales::frmBusca &b) {
        elige(b, 1, 1);
        b.bAceptar2->press();
    });
    auto r = db().query(QStringLiteral("SELECT Secuencia, Categoria, Codigo, Comensales, N_Tiquet, "
                                       "Edo, Orden, Importe FROM TiraAbierta WHERE Mesa = '31' "
                                       "ORDER BY Secuencia"));
    ASSERT_TRUE(r.ok());
    QStringList filas;
    for (const QSqlRecord &f : *r)
        filas << QStringLiteral("%1|%2/%3|%4|%5|%6|%7|%8")
                     .arg(f.value(0).toString(), f.value(1).toString(), f.value(2).toString(),
                         f.value(3).toString(), f.value(4).toString(),
                         f.value(5).toString().trimmed(), f.value(6).toString(),
                         Importe::fromVariant(f.value(7)).value().toString(2));
    EXPECT_EQ(filas,
        (QStringList { QStringLiteral("1|1/1|1|0|Abierta|0|0,10"),
            QStringLiteral("2|2/1|1|0|Abierta|1|0,00"), QStringLiteral("3|2/3|1|0|Abierta|2|0,00"),
            QStringLiteral("4|1/1|1|0|Abierta|3|0,00") }));
    EXPECT_EQ(v->Data1->rowCount(), 4);
}

KUZ_INSTANTIATE_DB_TEST(ProductSearch);

// The description search folds case and accents in one place, so both engines list the same:
// LIKE alone is case-sensitive on PostgreSQL and folds only ASCII on SQLite.
class ProductSearchFold : public ProductSearch
{
protected:
    void SetUp() override
    {
        ProductSearch::SetUp();
        sql(QStringLiteral(
            "INSERT INTO Categorias (IdCategoria, Descripcion, OrdenPlatoCocina) VALUES "
            "(3, 'Carta', 0), (4, 'Menús', 0);"
            "INSERT INTO Productos (IdCategoria, IdProducto, Descripcion, CodigoBarras, Precio, "
            "Precio1, Precio2, Precio3, Desactivado) VALUES "
            "(3, 1, 'Paella de marisco', 'pa1', 12, 12, 12, 12, 0), "
            "(3, 2, 'CAFÉ SOLO', 'Cs1', 1.20, 1.20, 1.20, 1.20, 0), "
            "(3, 3, 'Pingüino helado', '8410004', 2, 2, 2, 2, 0), "
            "(3, 4, 'ÑOQUIS AL PESTO', '8410005', 8, 8, 8, 8, 0), "
            "(3, 5, 'Canapé', '8410006', 3, 3, 3, 3, 0), "
            "(3, 6, 'Crème brûlée', '8410007', 4, 4, 4, 4, 0);"));
    }

    std::vector<std::pair<int, int>> buscaDescripcion(const char *texto)
    {
        std::vector<std::pair<int, int>> vista;
        busca([&](sales::frmBusca &b) {
            b.cBusca->setText(QString::fromUtf8(texto));
            vista = listados(b);
            b.bCancelar2->press();
        });
        return vista;
    }
};

TEST_P(ProductSearchFold, CaseAndAccentsFoldTheSameOnBothEngines)
{
    using Lista = std::vector<std::pair<int, int>>;
    struct Caso
    {
        const char *texto;
        Lista esperada;
    };
    const Caso casos[] = {
        { "paella", { { 3, 1 } } },
        { "PAELLA DE", { { 3, 1 } } },
        { "cafe", { { 2, 3 }, { 3, 2 } } },
        { "CAFÉ", { { 2, 3 }, { 3, 2 } } },
        { "Cafè", { { 2, 3 }, { 3, 2 } } },
        { "pinguino", { { 3, 3 } } },
        { "PINGÜINO", { { 3, 3 } } },
        { "ñoquis", { { 3, 4 } } },
        { "creme brulee", { { 3, 6 } } },
        // The ñ is a letter of its own: "cana" is not "caña".
        { "CAÑA", { { 1, 1 } } },
        { "cana", { { 3, 5 } } },
        { "noquis", {} },
        { "100%", { { 2, 1 } } },
    };
    for (const Caso &c : casos)
        EXPECT_EQ(buscaDescripcion(c.texto), c.esperada) << c.texto;

    // Codes fold their case too.
    for (const Caso &c : { Caso { "cs1", { { 3, 2 } } }, Caso { "PA1", { { 3, 1 } } } }) {
        std::vector<std::pair<int, int>> vista;
        busca([&](sales::frmBusca &b) {
            b.cBuscaCodInterno->setText(QString::fromUtf8(c.texto));
            vista = listados(b);
            b.bCancelar2->press();
        });
        EXPECT_EQ(vista, c.esperada) << c.texto;
    }
    EXPECT_TRUE(dialogos.isEmpty()) << dialogos.join(u'|').toStdString();
}

TEST_P(ProductSearchFold, ALongMatchIsCutAtTheListsBoundInCatalogueOrder)
{
    for (int i = 1; i <= sales::frmBusca::kMaxFilas + 5; ++i)
        ASSERT_TRUE(db().exec(QStringLiteral("INSERT INTO Productos (IdCategoria, IdProducto, "
                                             "Descripcion, Precio, Desactivado) VALUES (4, ?, ?, "
                                             "1, 0)"),
                            { i, QStringLiteral("Menú del día %1").arg(i) })
                        .ok());
    const auto vista = buscaDescripcion("MENU DEL DIA");
    ASSERT_EQ(vista.size(), size_t(sales::frmBusca::kMaxFilas));
    EXPECT_EQ(vista.front(), std::make_pair(4, 1));
    EXPECT_EQ(vista.back(), std::make_pair(4, sales::frmBusca::kMaxFilas));
}

KUZ_INSTANTIATE_DB_TEST(ProductSearchFold);

TEST(ProductSearchFoldText, FoldsCaseAndAccentsButNotTheEnie)
{
    struct Caso
    {
        const char *texto, *plegado;
    };
    const Caso casos[] = {
        { "Café", "cafe" },
        { "CAFÉ", "cafe" },
        { "Cafe\xcc\x81", "cafe" }, // the accent as a combining mark
        { "Pingüino", "pinguino" },
        { "Àèìòù ÂÊÎÔÛ", "aeiou aeiou" },
        { "Ñoño", "ñoño" },
        { "N\xcc\x83", "ñ" },
        { "Caña 100%", "caña 100%" },
    };
    for (const Caso &c : casos)
        EXPECT_EQ(sales::pliegaBusqueda(QString::fromUtf8(c.texto)).toStdString(), c.plegado)
            << c.texto;
}

} // namespace
