// The product search: its list, its filters, what each caller receives, and the line it books on
// the sales screen with its follow-up dialogs.
#include "sales/dialogs/frmBusca.h"

#include "data/lookups/BusquedaProductos.h"
#include "data/tira/LineaTira.h"
#include "dialogs/Avisos.h"
#include "dialogs/PosicionaProducto.h"
#include "dialogs/frmNum.h"
#include "platform/core/Clock.h"
#include "platform/core/Importe.h"
#include "platform/forms/Forms.h"
#include "platform/forms/Modal.h"
#include "sales/dialogs/frmAtrib.h"
#include "sales/fKUZ.h"
#include "support/DbFixture.h"
#include "support/Importes.h"
#include "support/PantallaVentas.h"
#include "support/Pantallazo.h"
#include "terminal/Globals.h"
#include "terminal/TerminalParams.h"

#include <QDialog>
#include <QSqlRecord>

#include <functional>
#include <optional>
#include <vector>

#include <gtest/gtest.h>

namespace frmbusca_tests {

using namespace kuz;
using namespace kuz::terminal;
using namespace kuz::platform;
using kuz::test::eur;
using Lista = std::vector<std::pair<int, int>>;

// The pattern wraps the text in % and puts ! before any %, _ or ! that was typed, so "100%"
// becomes "%100!%%": the first % after the ! is literal and the last one is the closing wildcard.
// An apostrophe passes unchanged. The query that uses the pattern has to name ! as its escape
// character, or "100%" would stop matching literally.
TEST(BuscaProducto, PatternKeepsWildcardsAndTheEscapeLiteral)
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
    // The table holds UTF-8 bytes. fromUtf8 and toStdString convert there and back, so the
    // comparison is byte for byte, accents included.
    for (const Caso &c : casos)
        EXPECT_EQ(data::patronContiene(QString::fromUtf8(c.texto)).toStdString(), c.patron);
}

// Folding lowers the case and drops accents and the diaeresis, but keeps the tilde of the n,
// whether it comes as one character or as N plus a combining mark. Signs, digits and spaces pass
// unchanged, so "Caña 100%" still has its % for the pattern step to escape.
TEST(BuscaProducto, FoldsCaseAndAccentsButNotTheEnie)
{
    struct Caso
    {
        const char *texto, *plegado;
    };
    // The \x escapes stand last in their literals on purpose: in C++ a hex escape takes every hex
    // digit that follows, so text added right after one could change the byte.
    const Caso casos[] = {
        { "Café", "cafe" },
        { "CAFÉ", "cafe" },
        { "Cafe\xcc\x81", "cafe" }, // the accent as a combining mark
        { "Pingüino", "pinguino" },
        { "Àèìòù ÂÊÎÔÛ", "aeiou aeiou" },
        { "Ñoño", "ñoño" },
        { "ÑORA", "ñora" },
        { "N\xcc\x83", "ñ" },
        { "Caña 100%", "caña 100%" },
    };
    for (const Caso &c : casos)
        EXPECT_EQ(data::pliegaBusqueda(QString::fromUtf8(c.texto)).toStdString(), c.plegado)
            << c.texto;
}

// The count is what stands before the star, or the whole display when there is none; an empty
// display or a zero counts as one unit. "3*2" thus gives 3 units and leaves "3" on the display,
// the 2 being dropped. Text before the star that is no number gives 0 units, as in "x*" and "2x".
TEST(BuscaProducto, KeypadDisplayGivesTheUnits)
{
    struct Caso
    {
        const char *pantalla;
        double unidades;
        // What the display is left with: the text before the star, or the same text when it has no
        // star.
        const char *queda;
        // What the totals on screen are to count. Empty means they are left alone, which differs
        // from adding zero.
        std::optional<double> suma;
    };
    const Caso casos[] = {
        { "", 1, "", 1 },
        { "0", 1, "0", 1 },
        { "1", 1, "1", 1 },
        { "2", 2, "2", 2 },
        { "0,5", 0.5, "0,5", 0.5 },
        { "3*", 3, "3", 3 },
        { "3*2", 3, "3", 3 },
        // No number: no unit, and the totals stay.
        { "*3", 0, "", std::nullopt },
        { "x*", 0, "x", std::nullopt },
        { "2x", 0, "2x", std::nullopt },
    };
    for (const Caso &c : casos) {
        const auto u = sales::frmBusca::unidadesPantalla(QString::fromUtf8(c.pantalla));
        EXPECT_DOUBLE_EQ(u.unidades, c.unidades) << c.pantalla;
        EXPECT_EQ(u.pantalla.toStdString(), c.queda) << c.pantalla;
        // Comparing two optionals checks presence as well as value, so a sum of 0 would not pass
        // where none is expected.
        EXPECT_EQ(u.suma, c.suma) << c.pantalla;
    }
}

// A catalogue window of the callers' table: what the search moved it to.
class VentanaCatalogo : public Form, public dialogs::PosicionaProducto
{
public:
    // The name given here becomes the objectName, by which the search tells one caller from
    // another.
    explicit VentanaCatalogo(const QString &nombre)
        : Form(nombre)
    { }
    // Records the call in place of moving a list. A search that positions its caller twice would
    // leave two entries and fail the comparison.
    void posicionaProducto(int categoria, int producto) override
    {
        posiciones.emplace_back(categoria, producto);
    }
    Lista posiciones;
};

// Department 1 sells at its first tariff, Precio3 (ProdPrecio1 = 3). Table 12 has two lines,
// the last one of ticket 57 in state "Pendiente"; waiter 5 serves.
class BuscaProducto : public test::DbTest
{
protected:
    // The order matters: the database comes first, then the parameters and the rows, then the
    // clock, and last the screen that reads them. The dialog script is in place before the table
    // is set and loaded, so a dialog opened on the way is answered instead of blocking the test.
    void SetUp() override
    {
        DbTest::SetUp();
        test::parametrosPantallaVentas();
        // Options are asked before the line is written with this at "0"; the test of options as
        // lines sets it to "1".
        Param.lMuestraAtributosGrid = QStringLiteral("0");
        Param.lMenusAvanzado = 0;
        cIDKuz = QStringLiteral("T3");
        // The rows are built to expose a wrong match or tariff. Product 1/1 has a different price
        // in each column, so the amount booked tells which one was read. 'A_1' and 'AB1', and
        // "100%" and "1000", differ only where an unescaped wildcard would join them. 1/2 is
        // deactivated and also contains "caña"; 2/3 has a NULL flag, which counts as active.
        sql(QStringLiteral(
            "INSERT INTO Departamentos (IdDepartamento, Descripcion, ProdPrecio1, IdCodIVA, IVA) "
            "VALUES (1, 'Restaurante', 3, 1, 10);"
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
        // The form belongs to Forms: v is a borrowed pointer, good until unloadAll in TearDown.
        v = Forms::get<sales::fKUZ>();
        v->frm = v;
        script();
        ponMesa(QStringLiteral("12"));
        v->cCodDpto->setCaption(QStringLiteral("1"));
        v->cCamarero->setCaption(QStringLiteral("5"));
        // Loads the two lines of table 12, which needs the department and the table captions set
        // above.
        v->LeeMesas();
        // Drops whatever was recorded while the screen was being prepared, so tests can compare
        // the whole list of dialogs.
        dialogos.clear();
        cMonedaDpto = QStringLiteral("EUR");
    }

    // The forms go first, while their database still exists, and the fixture's own teardown comes
    // last. The clock and lPreguntaPosicionPlato are global state that would otherwise leak into
    // the next test.
    void TearDown() override
    {
        Forms::unloadAll();
        Clock::reset();
        lPreguntaPosicionPlato = false;
        DbTest::TearDown();
    }

    // Raises lPosicionandoMesa just while the caption changes. It doesn't load the table: a test
    // that needs its lines on screen calls LeeMesas afterwards.
    void ponMesa(const QString &mesa)
    {
        v->lPosicionandoMesa = true;
        v->cMesa->setCaption(mesa);
        v->lPosicionandoMesa = false;
    }

    // Every dialog is recorded; notices by title and text, the keypad types `teclado`, the
    // search runs `enBusca`, any other dialog runs `otro` (or is cancelled).
    void script()
    {
        // The handler runs while the dialog is up and has to end it. Dialogs nest: accepting a
        // product inside the search can open a keypad or an options dialog, and this same handler
        // answers that one before the press returns.
        Modal::script([this](QDialog &d) {
            const QString n = d.objectName();
            if (n == QLatin1String("frmAviso")) {
                dialogos << d.windowTitle() + QStringLiteral(": ")
                        + static_cast<dialogs::frmAviso &>(d).cMsg->caption();
                d.accept();
            } else if (n == QLatin1String("frmNum")) {
                dialogos << QStringLiteral("frmNum ") + d.windowTitle();
                // The total is copied now because it is provisional: once the booking ends, the
                // screen shows its final figures.
                totalVisto = v->lTotal->text();
                // Runs before the keys are typed, so a test can change the database in the middle
                // of a booking.
                if (enTeclado)
                    enTeclado();
                auto &t = static_cast<dialogs::frmNum &>(d);
                // `teclado` must hold digits alone, since digitValue gives -1 for other
                // characters. An empty text presses Accept on an untouched keypad.
                for (QChar c : teclado)
                    t.pressKey(c.digitValue());
                t.bAceptar->press();
            } else if (n == QLatin1String("frmBusca")) {
                auto &b = static_cast<sales::frmBusca &>(d);
                // Read before the action runs, so it shows what opening the search did to the
                // timer and not what closing it did.
                timer2Activo = v->Timer2->enabled();
                if (enBusca)
                    enBusca(b);
                // Whether the search was still showing after the action: a refused booking may
                // leave it open. The reading has to come before hide(), which then ends the dialog
                // in both cases.
                abierta = d.isVisible();
                d.hide();
            } else {
                dialogos << n;
                totalVisto = v->lTotal->text();
                // Without an answer of its own the dialog is cancelled, so a case that gives none
                // tests the cancelled path.
                if (otro)
                    otro(d);
                else
                    d.reject();
            }
        });
    }

    // The search opened by `llamador` (the sales screen when none), as its search key does.
    void busca(std::function<void(sales::frmBusca &)> accion, QWidget *llamador = nullptr)
    {
        // The action may capture the test's locals by reference, because Modal::run returns after
        // the dialog has ended. It stays stored until the next call replaces it.
        enBusca = std::move(accion);
        // A new window for each call, unlike the screen's search key, which keeps one;
        // EachOpeningStartsAfresh goes through the key for that reason.
        sales::frmBusca b;
        b.frm = llamador ? llamador : v;
        // Switched on beforehand so that finding it off inside the dialog proves the search
        // stopped it.
        v->Timer2->setEnabled(true);
        Modal::run(b);
    }

    // The pairs come in the list's own order, and the tests compare them as they are, so a wrong
    // order fails as a wrong row does.
    static Lista listados(const sales::frmBusca &b)
    {
        Lista r;
        for (int i = 0; i < b.Data1->rowCount(); ++i)
            r.emplace_back(b.Data1->value(i, QStringLiteral("IdCategoria")).toInt(),
                b.Data1->value(i, QStringLiteral("IdProducto")).toInt());
        return r;
    }

    // Makes the matching row the current one, which is the row Accept takes. Being an ASSERT
    // inside a helper, a product that is not listed ends this function but not its caller.
    static void elige(sales::frmBusca &b, int categoria, int producto)
    {
        ASSERT_TRUE(b.Data1->findFirst([&](const QSqlRecord &r) {
            return r.value(QStringLiteral("IdCategoria")).toInt() == categoria
                && r.value(QStringLiteral("IdProducto")).toInt() == producto;
        }));
    }

    // The product chosen and accepted from the sales screen.
    void reserva(int categoria, int producto)
    {
        // The press runs the whole booking, follow-up dialogs included, so the line is already
        // written, or refused, when this returns.
        busca([&](sales::frmBusca &b) {
            elige(b, categoria, producto);
            b.bAceptar2->press();
        });
    }

    // Counts in the database and not on the screen, so it also sees lines written through another
    // connection.
    int lineas(const QString &mesa)
    {
        return db()
            .scalar(QStringLiteral("SELECT COUNT(*) FROM TiraAbierta WHERE Mesa = ?"), { mesa })
            .value()
            .toInt();
    }

    // Sorted by number, so a gap or a repeated number shows up directly in the comparison.
    std::vector<int> secuencias(const QString &mesa)
    {
        std::vector<int> r;
        const auto filas = db().query(
            QStringLiteral("SELECT Secuencia FROM TiraAbierta WHERE Mesa = ? ORDER BY Secuencia"),
            { mesa });
        EXPECT_TRUE(filas.ok());
        for (const QSqlRecord &f : *filas)
            r.push_back(f.value(0).toInt());
        return r;
    }

    // Adds names whose case and accents differ from what is typed, two codes with letters, and
    // category 4 with no products, which the long-list test fills. It is called by the tests that
    // need it and not by SetUp, because these rows would lengthen the full catalogue that other
    // tests list.
    void anadePlegados()
    {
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
            "(3, 6, 'Crème brûlée', '8410007', 4, 4, 4, 4, 0), "
            "(3, 7, 'Salsa de ñora', '8410008', 4, 4, 4, 4, 0);"));
    }

    // Opens a search of its own, reads the list right after typing and cancels, so one text can't
    // affect the next.
    Lista buscaDescripcion(const char *texto)
    {
        Lista vista;
        busca([&](sales::frmBusca &b) {
            b.cBusca->setText(QString::fromUtf8(texto));
            vista = listados(b);
            b.bCancelar2->press();
        });
        return vista;
    }

    sales::fKUZ *v = nullptr;
    // The dialogs in the order they opened, the search itself left out.
    QStringList dialogos;
    QString teclado;
    QString totalVisto; // lTotal as the last follow-up dialog found it
    std::function<void(sales::frmBusca &)> enBusca;
    std::function<void(QDialog &)> otro;
    std::function<void()> enTeclado;
    // Starts as true, the value the test rejects, so a search that never opened can't pass for one
    // that stopped the timer.
    bool timer2Activo = true;
    bool abierta = false;
};

TEST_P(BuscaProducto, FiltersByDescriptionOrCodeWithTheTextTakenLiterally)
{
    struct Caso
    {
        const char *nombre;
        // Typing replaces the list at once, with no key to confirm. When both texts are given, the
        // code is typed last and decides what is listed.
        const char *descripcion; // typed into cBusca, when not null
        const char *codigo; // then into cBuscaCodInterno, when not null
        Lista esperada;
    };
    // "841000" is the start of three codes, but 1/2 is deactivated, which leaves 1/1 and 2/3. In
    // the last case "tapa" lists 2/1 and 2/2, then the code lists 2/3, which is no tapa: the
    // second filter replaces the first and doesn't narrow it.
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
            // Taken before the boxes are emptied, so it is the list that the typing produced.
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
    // Cancelling must book nothing: table 12 keeps the two lines of SetUp.
    EXPECT_EQ(lineas(QStringLiteral("12")), 2);
}

// LIKE alone is case-sensitive on PostgreSQL and folds only ASCII on SQLite: both engines must
// list the same.
TEST_P(BuscaProducto, CaseAndAccentsFoldTheSameOnBothEngines)
{
    anadePlegados();
    struct Caso
    {
        const char *texto;
        Lista esperada;
    };
    // "cafe" finds 'Café O'Neill' and 'CAFÉ SOLO', so both the typed text and the stored one are
    // folded. "cana" finds 'Canapé' and not 'Caña', and "noquis" misses 'ÑOQUIS AL PESTO', because
    // the ñ survives the folding on both sides.
    const Caso casos[] = {
        { "paella", { { 3, 1 } } },
        { "PAELLA", { { 3, 1 } } },
        { "PAELLA DE", { { 3, 1 } } },
        { "cafe", { { 2, 3 }, { 3, 2 } } },
        { "CAFÉ", { { 2, 3 }, { 3, 2 } } },
        { "Cafè", { { 2, 3 }, { 3, 2 } } },
        { "pinguino", { { 3, 3 } } },
        { "PINGÜINO", { { 3, 3 } } },
        { "ñoquis", { { 3, 4 } } },
        { "ÑORA", { { 3, 7 } } },
        { "creme brulee", { { 3, 6 } } },
        // The ñ is a letter of its own: "cana" is not "caña".
        { "CAÑA", { { 1, 1 } } },
        { "cana", { { 3, 5 } } },
        { "noquis", {} },
        { "100%", { { 2, 1 } } },
        { "o'neill", { { 2, 3 } } },
    };
    for (const Caso &c : casos)
        EXPECT_EQ(buscaDescripcion(c.texto), c.esperada) << c.texto;

    // Codes fold their case too.
    for (const Caso &c : { Caso { "cs1", { { 3, 2 } } }, Caso { "PA1", { { 3, 1 } } } }) {
        Lista vista;
        busca([&](sales::frmBusca &b) {
            b.cBuscaCodInterno->setText(QString::fromUtf8(c.texto));
            vista = listados(b);
            b.bCancelar2->press();
        });
        EXPECT_EQ(vista, c.esperada) << c.texto;
    }
    EXPECT_TRUE(dialogos.isEmpty()) << dialogos.join(u'|').toStdString();
}

TEST_P(BuscaProducto, ALongMatchIsCutAtTheListsBoundInCatalogueOrder)
{
    anadePlegados();
    // Five products more than the list can hold. Their names carry accents that the typed text
    // lacks, so the cut is tested on a folded match.
    for (int i = 1; i <= sales::frmBusca::kMaxFilas + 5; ++i)
        ASSERT_TRUE(db().exec(QStringLiteral("INSERT INTO Productos (IdCategoria, IdProducto, "
                                             "Descripcion, Precio, Desactivado) VALUES (4, ?, ?, "
                                             "1, 0)"),
                            { i, QStringLiteral("Menú del día %1").arg(i) })
                        .ok());
    const auto vista = buscaDescripcion("MENU DEL DIA");
    // An ASSERT, because front() and back() need a list that is not empty.
    ASSERT_EQ(vista.size(), size_t(sales::frmBusca::kMaxFilas));
    EXPECT_EQ(vista.front(), std::make_pair(4, 1));
    // The last row kept is product kMaxFilas, and the five after it are dropped. Sorting by name
    // would put "Menú del día 10" before "Menú del día 2" and end elsewhere, so this also checks
    // that the products go in numeric order.
    EXPECT_EQ(vista.back(), std::make_pair(4, sales::frmBusca::kMaxFilas));
    // The full catalogue is cut the same way.
    Lista todo;
    busca([&](sales::frmBusca &b) {
        todo = listados(b);
        b.bCancelar2->press();
    });
    // The other categories add to the count here, so the size is checked and not which product
    // comes last.
    EXPECT_EQ(todo.size(), size_t(sales::frmBusca::kMaxFilas));
}

// The screen's search key keeps one search window: each opening still starts from empty boxes
// and the catalogue as it stands then.
TEST_P(BuscaProducto, EachOpeningStartsAfresh)
{
    std::vector<std::pair<QString, Lista>> vistas;
    // Records what it finds and then leaves both boxes filled. A window that kept its state would
    // open the second time with "tapa|AB" and the list cut down to 2/2.
    enBusca = [&](sales::frmBusca &b) {
        vistas.emplace_back(b.cBusca->text() + u'|' + b.cBuscaCodInterno->text(), listados(b));
        b.cBusca->setText(QStringLiteral("tapa"));
        b.cBuscaCodInterno->setText(QStringLiteral("AB"));
        b.bCancelar2->press();
    };
    v->bBuscar_Click();
    sql(QStringLiteral("INSERT INTO Productos (IdCategoria, IdProducto, Descripcion, Precio, "
                       "Desactivado) VALUES (2, 9, 'Tapa nueva', 3, 0)"));
    v->bBuscar_Click();
    // Two entries prove that both clicks opened the search; without them the indexing below would
    // be out of range.
    ASSERT_EQ(vistas.size(), size_t(2));
    EXPECT_EQ(vistas[0].first, QStringLiteral("|"));
    EXPECT_EQ(vistas[0].second, (Lista { { 1, 1 }, { 2, 1 }, { 2, 2 }, { 2, 3 } }));
    EXPECT_EQ(vistas[1].first, QStringLiteral("|"));
    // 2/9 was inserted between the two openings, so its presence shows that the catalogue is read
    // again each time.
    EXPECT_EQ(vistas[1].second, (Lista { { 1, 1 }, { 2, 1 }, { 2, 2 }, { 2, 3 }, { 2, 9 } }));
}

TEST_P(BuscaProducto, EachCallerReceivesWhatItsRowSays)
{
    struct Caso
    {
        const char *llamador;
        const char *descripcion, *codigo; // typed, when not null
        // Empty when the caller must not be moved at all.
        Lista posicionado; // where the caller's list was moved
        int lineasNuevas; // booked on the sales screen's table
    };
    // Product 2/3 is found by "o'neill" or by its code "8410003"; the list starts on 1/1.
    const Caso casos[] = {
        { "frmProd", nullptr, nullptr, { { 1, 1 } }, 0 },
        { "frmProd", nullptr, "8410003", { { 2, 3 } }, 0 },
        { "frmProd", "zzz", nullptr, {}, 0 }, // nothing chosen
        { "frmCfgPa", nullptr, nullptr, {}, 0 },
        { "frmCfgPa", nullptr, "8410003", { { 2, 3 } }, 0 },
        { "frmCfgPa", "o'neill", nullptr, { { 2, 3 } }, 0 },
        { "frmCombos", nullptr, "8410003", {}, 0 },
        { "frmCombos", "o'neill", nullptr, { { 2, 3 } }, 0 },
        { "fKUZ", "o'neill", nullptr, {}, 1 },
        { "frmOtra", "o'neill", nullptr, {}, 0 },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(std::string(c.llamador) + " " + (c.descripcion ? c.descripcion : "")
            + (c.codigo ? c.codigo : ""));
        VentanaCatalogo ventana { QString::fromLatin1(c.llamador) };
        // For "fKUZ" the real screen is passed as the caller, because booking needs its table and
        // waiter. The window made above then just lends its name, and its list must stay empty.
        const bool pantalla = ventana.objectName() == QLatin1String("fKUZ");
        const int antes = lineas(QStringLiteral("12"));
        busca(
            [&](sales::frmBusca &b) {
                if (c.descripcion)
                    b.cBusca->setText(QString::fromUtf8(c.descripcion));
                if (c.codigo)
                    b.cBuscaCodInterno->setText(QString::fromUtf8(c.codigo));
                // No row is chosen by hand: Accept takes the one the filter left current, the
                // first of the list.
                b.bAceptar2->press();
            },
            pantalla ? static_cast<QWidget *>(v) : &ventana);
        EXPECT_FALSE(abierta);
        EXPECT_EQ(ventana.posiciones, c.posicionado);
        EXPECT_EQ(lineas(QStringLiteral("12")), antes + c.lineasNuevas);
    }
    EXPECT_TRUE(dialogos.isEmpty()) << dialogos.join(u'|').toStdString();
}

TEST_P(BuscaProducto, Screenshot)
{
    anadePlegados();
    busca([&](sales::frmBusca &b) {
        // One letter keeps ten of the eleven active products, so the picture shows a well filled
        // list.
        b.cBusca->setText(QStringLiteral("a"));
        b.show();
        EXPECT_TRUE(test::guardaEnPantalla(b, QStringLiteral("frmBusca")));
        EXPECT_TRUE(test::guardaEnPantalla(b, QStringLiteral("frmBusca_1920"), QSize(1920, 1080)));
        b.bCancelar2->press();
    });
}

KUZ_INSTANTIATE_DB_TEST(BuscaProducto);

// Adds the products that open follow-up dialogs: 1/3, sold by the unit with a bottle price of 45,
// and 2/4, at 1.50 with one option at 0.50. They live in this derived fixture so that the
// catalogue lists checked above stay as they are.
class ReservaBusqueda : public BuscaProducto
{
protected:
    void SetUp() override
    {
        BuscaProducto::SetUp();
        sql(QStringLiteral(
            "INSERT INTO Productos (IdCategoria, IdProducto, Descripcion, CodigoBarras, Precio, "
            "Precio1, Precio2, Precio3, Desactivado, Unidad_Compra) VALUES "
            "(1, 3, 'RON', 'R1', 5, 5, 5, 5, 0, 1), "
            "(2, 4, 'Tostada', 'T1', 2, 2, 2, 1.50, 0, 0);"
            "INSERT INTO Atributos (IdCategoria, IdProducto, IdCodAtributo, Categoria, Codigo, "
            "Descripcion, Precio) VALUES (2, 4, 0, 0, 0, 'Con tomate', 0.50);"
            "INSERT INTO Tarifas_Escandallo (Categoria, Producto, FK_IDDepartamento, "
            "Precio_Botella) VALUES (1, 3, 1, 45);"
            "INSERT INTO Unidad_compra (CODUNIDAD, Descripcion, Orden, EsBotella) VALUES "
            "('BOT', 'Botella', 3, 1);"));
    }
};

// Each case books one line from a screen left with another press's line members, and checks
// the 31 columns written.
TEST_P(ReservaBusqueda, AcceptBooksTheProductWithItsFollowUpDialogs)
{
    // The defaults describe the plain booking: one unit of 1/1 on table 12, as its third line,
    // with the covers, ticket and state of the lines already there. A case names just what departs
    // from that, in the order the fields are declared, which designated initializers require.
    struct Caso
    {
        const char *nombre;
        int categoria = 1, producto = 1;
        const char *panta = "";
        // Button 1 books at Precio1 with the letter "M" and button 2 at Precio2 with "T"; with
        // none pressed the department's tariff applies, with "N".
        int tarifa = 0; // pressed tariff button, 0 none
        const char *mesa = "12";
        bool obliPax = false;
        const char *comensalesPantalla = "";
        int curso = 0; // pressed course button + 1, 0 none
        bool preguntaPersona = false; // the department asks each dish's seat
        // The same digits answer both keypads: they are the covers on a new table and the person
        // when the seat is asked.
        const char *tecleado = "4"; // on the numeric keypad
        bool escandallo = false;
        std::function<void(QDialog &, sales::fKUZ &)> dialogo {}; // answers the follow-up dialog
        // Expected
        int secuencia = 3, comensales = 3, nTiquet = 57;
        const char *edo = "Pendiente";
        double unidades = 1;
        // The price of one unit, supplements included and not multiplied: "3*" is booked as 3
        // units at 0.10. It has no useful default, so each case gives its own.
        Importe importe;
        const char *letra = "N";
        // The table's name as a number: "30" gives 30, and "B3", which is no number, gives 0.
        int orden = 0, nMesaOrden = 12;
        const char *atributo = "";
        const char *desc = nullptr; // Null when none
        const char *descCombinado = "";
        const char *unidad = "";
        QStringList dialogos = {};
        int persona = 0;
        // Not checked when null. An empty string is a real expectation: the display must end up
        // empty.
        const char *pantaDespues = nullptr;
        const char *totalProvisional = nullptr; // lTotal while the follow-up dialog is open
    };
    // A table with lines passes on its covers, ticket 57 and state; a new one starts at number 1
    // with ticket 0 and "Abierta". Its covers are those on screen, or else the ones typed on the
    // keypad when they are compulsory, or else 1. Table 30 shows 6 and so skips the keypad that B3
    // opens.
    const Caso casos[] = {
        { .nombre = "mesa con líneas, tarifa del departamento",
            .panta = "3*",
            .unidades = 3,
            .importe = eur("0.10"),
            .pantaDespues = "3" },
        { .nombre = "tarifa 1 y curso",
            .categoria = 2,
            .tarifa = 1,
            .curso = 3,
            .importe = eur("3.10"),
            .letra = "M",
            .orden = 3 },
        { .nombre = "tarifa 2 sin ver el precio",
            .tarifa = 2,
            .mesa = "30",
            .obliPax = true,
            .comensalesPantalla = "6",
            .secuencia = 1,
            .comensales = 6,
            .nTiquet = 0,
            .edo = "Abierta",
            .importe = eur("1.20"),
            .letra = "T",
            .nMesaOrden = 30 },
        { .nombre = "mesa nueva con pax obligatorios",
            .categoria = 2,
            .producto = 3,
            .panta = "1",
            .mesa = "B3",
            .obliPax = true,
            .secuencia = 1,
            .comensales = 4,
            .nTiquet = 0,
            .edo = "Abierta",
            .importe = eur("1.50"),
            .nMesaOrden = 0,
            .dialogos = { QStringLiteral("Usuario no Autorizado: Debes introducir los Paxs"),
                QStringLiteral("frmNum INTRODUCE COMENSALES") } },
        { .nombre = "mesa nueva sin pax",
            .mesa = "31",
            .secuencia = 1,
            .comensales = 1,
            .nTiquet = 0,
            .edo = "Abierta",
            .importe = eur("0.10"),
            .nMesaOrden = 31 },
        // 2 x 1.50 moves the total shown (0,20 for the table's two lines) by 3,00.
        { .nombre = "dos unidades y el total provisional",
            .categoria = 2,
            .producto = 3,
            .panta = "2",
            .preguntaPersona = true,
            .unidades = 2,
            .importe = eur("1.50"),
            .dialogos = { QStringLiteral("frmNum Asigna Plato a Persona") },
            .persona = 4,
            .totalProvisional = "3,20" },
        { .nombre = "una estrella sin número delante",
            .panta = "*3",
            .unidades = 0,
            .importe = eur("0.10"),
            .pantaDespues = "" },
        { .nombre = "una cantidad que no es número",
            .panta = "2x",
            .unidades = 0,
            .importe = eur("0.10"),
            .pantaDespues = "2x" },
        { .nombre = "unidad de venta",
            .producto = 3,
            .escandallo = true,
            // The unit dialog's choice, as it leaves it.
            .dialogo =
                [](QDialog &d, sales::fKUZ &v) {
                    // The unit's 45.00 replaces the product's 5.00 and is not added to it; the
                    // description puts the unit first, "BOT-RON".
                    v.DescCombi = QStringLiteral("BOT");
                    v.cUnidad = QStringLiteral("BOT");
                    v.cUnidadPrecio = eur("45.00");
                    d.accept();
                },
            .importe = eur("45.00"),
            .desc = "BOT-RON",
            .descCombinado = "BOT",
            .unidad = "BOT",
            .dialogos = { QStringLiteral("frmCompras") } },
        { .nombre = "unidad de venta cancelada",
            .producto = 3,
            .escandallo = true,
            .importe = eur("5.00"),
            .dialogos = { QStringLiteral("frmCompras") } },
        { .nombre = "opciones con suplemento",
            .categoria = 2,
            .producto = 4,
            .dialogo =
                [](QDialog &d, sales::fKUZ &v) {
                    // The supplement is added to the price: 1.50 + 0.50 = 2.00. When the same
                    // dialog is cancelled the line costs 1.50, even though the screen held a
                    // supplement of 0.50 from before.
                    v.cAtributo = QStringLiteral("Con tomate\r\n");
                    v.Suplemento = eur("0.50");
                    d.accept();
                },
            .importe = eur("2.00"),
            .atributo = "Con tomate\r\n",
            .dialogos = { QStringLiteral("frmAtrib") } },
        { .nombre = "opciones canceladas",
            .categoria = 2,
            .producto = 4,
            .importe = eur("1.50"),
            .dialogos = { QStringLiteral("frmAtrib") } },
        { .nombre = "el plato a una persona sin número",
            .preguntaPersona = true,
            .tecleado = "",
            .importe = eur("0.10"),
            .dialogos = { QStringLiteral("frmNum Asigna Plato a Persona") } },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        // Removes what the previous case booked and keeps the two lines of SetUp, so number 3 is
        // free again on table 12.
        sql(QStringLiteral("DELETE FROM TiraAbierta WHERE Mesa <> '12' OR Secuencia > 2"));
        Param.lObliPax = QString::fromLatin1(c.obliPax ? "1" : "0");
        db().exec(QStringLiteral("UPDATE Departamentos SET PreguntaPosicionPlato = ?, "
                                 "CogePreciosEscandallo = ?"),
            { c.preguntaPersona ? 1 : 0, c.escandallo ? 1 : 0 });
        // The screen keeps the department's flag; the terminal lets the screen ask.
        lPreguntaPosicionPlato = c.preguntaPersona;
        Param.lActivadoPosicionPlatoenKUZ = 1;
        teclado = QString::fromLatin1(c.tecleado);
        ponMesa(QString::fromLatin1(c.mesa));
        v->LeeMesas();
        // Set after the table is loaded. When left blank on table 12, the line must still get 3
        // covers, taken from the lines already there.
        v->cComensales->setCaption(QString::fromLatin1(c.comensalesPantalla));
        v->cPanta->setText(QString::fromLatin1(c.panta));
        // Each button is set in both directions, so one pressed by the previous case is released.
        // Button 0 stays released, since 0 means no tariff.
        for (int i = 0; i < 3; ++i)
            v->bTarifa(i)->setValue(i == c.tarifa && c.tarifa > 0);
        // A course of 3 presses button 2 and is booked as Orden 3; with 0 no button matches and
        // Orden is 0.
        for (int i = 0; i <= 4; ++i)
            v->bOrden(i)->setValue(i + 1 == c.curso);
        // Blanked so that the caption checked at the end must come from this booking.
        v->nPosPlato->setCaption(QString());
        // Left over from an earlier press: must not reach this line.
        v->DescCombi = QStringLiteral("Copa");
        v->CodCombi = 9;
        v->cAtributo = QStringLiteral("Con hielo");
        v->Suplemento = eur("0.50");
        v->cUnidadPrecio = eur("4.00");
        // An empty function makes the script cancel the dialog. The wrapper refers to the case, so
        // it is replaced on each round.
        otro = c.dialogo ? std::function<void(QDialog &)>([&](QDialog &d) { c.dialogo(d, *v); })
                         : std::function<void(QDialog &)>();
        totalVisto.clear();
        // Copied before the booking, to compare the line with the currency in force when it began.
        const QString moneda = cMonedaDpto;
        dialogos.clear();
        // Counted after the cleaning: 2 on table 12 and 0 on the new ones.
        const int antes = lineas(QString::fromLatin1(c.mesa));

        reserva(c.categoria, c.producto);
        v->bTarifa(c.tarifa)->setValue(false);

        EXPECT_FALSE(abierta);
        EXPECT_EQ(dialogos, c.dialogos) << dialogos.join(u'|').toStdString();
        if (c.pantaDespues) {
            EXPECT_EQ(v->cPanta->text().toStdString(), c.pantaDespues);
        }
        if (c.totalProvisional) {
            EXPECT_EQ(totalVisto.toStdString(), c.totalProvisional);
        }
        EXPECT_EQ(lineas(QString::fromLatin1(c.mesa)), antes + 1);
        // Looked up by its expected number, so a line booked under another number is not found and
        // fails here.
        const auto fila = db().first(
            QStringLiteral("SELECT * FROM TiraAbierta WHERE Mesa = ? AND Secuencia = ?"),
            { QString::fromLatin1(c.mesa), c.secuencia });
        ASSERT_TRUE(fila.ok() && fila->has_value()) << fila.error().toStdString();
        const QSqlRecord &r = **fila;
        // NULL reads as an empty text here and as 0 in the helper below, so neither can tell NULL
        // from a blank. That is why Desc has an explicit isNull check when none is expected.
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
        EXPECT_EQ(s("Atributo"), c.atributo);
        EXPECT_EQ(n("compuesto"), 0);
        if (c.desc)
            EXPECT_EQ(s("Desc"), c.desc);
        else
            EXPECT_TRUE(r.value(QStringLiteral("Desc")).isNull()) << s("Desc");
        EXPECT_DOUBLE_EQ(r.value(QStringLiteral("Unidades")).toDouble(), c.unidades);
        EXPECT_EQ(Importe::fromVariant(r.value(QStringLiteral("Importe"))).value(), c.importe);
        // Date and time come from the fixed clock, five seconds into the day, so a conversion to
        // another time zone would show as a different hour or date.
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
        // The default passed to fromVariant lets a NULL amount count as zero.
        EXPECT_TRUE(Importe::fromVariant(r.value(QStringLiteral("ImporteCombinado")), Importe())
                        .value()
                        .isZero());
        EXPECT_EQ(s("DescCombinado"), c.descCombinado);
        EXPECT_EQ(s("TipoCargo"), "A");
        EXPECT_EQ(s("FK_CODUNIDAD"), c.unidad);
        EXPECT_EQ(n("Persona"), c.persona);
        // The caption reads "0" and not blank when no person was given.
        EXPECT_EQ(v->nPosPlato->caption().toStdString(), std::to_string(c.persona));
        // The screen shows the new line.
        EXPECT_EQ(v->Data1->rowCount(), antes + 1);
    }
}

TEST_P(ReservaBusqueda, RefusedBookingsWriteNothing)
{
    struct Caso
    {
        const char *nombre;
        const char *mesa, *camarero, *panta;
        bool tarifa2, visualizaPrecio;
        // Whether the search must remain open: looking up a price keeps it for the next product,
        // while a missing table or waiter closes it.
        bool abierta;
        QStringList dialogos;
    };
    // Product 2/3 costs 0.30 at the second tariff. With 3 on the display the notice gives 3 x 0.30
    // = 0,90; an empty display counts as one unit and gives 0,3.
    const Caso casos[] = {
        { "sin mesa", "", "5", "", false, false, false,
            { QStringLiteral("Buscar: No hay ninguna mesa abierta: abra una mesa antes de buscar "
                             "el artículo.") } },
        { "sin camarero", "12", "", "", false, false, false,
            { QStringLiteral(
                "Buscar: Debes seleccionar un Camarero antes de añadir el artículo.") } },
        { "solo ver el precio", "12", "5", "3", true, true, true,
            { QStringLiteral("Precio del Producto: Precio: 0,90") } },
        { "ver el precio sin cantidad", "12", "5", "", true, true, true,
            { QStringLiteral("Precio del Producto: Precio: 0,3") } },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        Param.lVisualizaPrecio = QString::fromLatin1(c.visualizaPrecio ? "1" : "0");
        ponMesa(QString::fromLatin1(c.mesa));
        v->cCamarero->setCaption(QString::fromLatin1(c.camarero));
        v->cPanta->setText(QString::fromLatin1(c.panta));
        // Pressing this tariff is not enough to turn a booking into a price query: with
        // lVisualizaPrecio at "0" the same button books at Precio2, as another test checks.
        v->bTarifa(2)->setValue(c.tarifa2);
        dialogos.clear();
        reserva(2, 3);
        EXPECT_EQ(abierta, c.abierta);
        EXPECT_EQ(dialogos, c.dialogos) << dialogos.join(u'|').toStdString();
        // Counts the whole table and not just table 12, because one of the cases has no table at
        // all.
        EXPECT_EQ(
            db().scalar(QStringLiteral("SELECT COUNT(*) FROM TiraAbierta")).value().toInt(), 2);
    }
    v->bTarifa(2)->setValue(false);
}

// A read that fails names what it read and books nothing; the search stays open.
TEST_P(ReservaBusqueda, AFailingReadBooksNothing)
{
    // Nexo is where the booking looks for the product's mixers, and that read comes before the
    // line is written.
    sql(QStringLiteral("DROP TABLE Nexo"));
    reserva(2, 3);
    EXPECT_TRUE(abierta);
    ASSERT_EQ(dialogos.size(), 1);
    // Just the start is compared, as the rest is the database's own message and differs between
    // engines.
    EXPECT_TRUE(dialogos[0].startsWith(QStringLiteral("Buscar: No se pudo leer los combinados del "
                                                      "artículo: ")))
        << dialogos[0].toStdString();
    EXPECT_EQ(lineas(QStringLiteral("12")), 2);
}

// A product found with an automatic combo brings its three components onto a table that had
// no lines: numbers 2 to 4 after its own, ticket 0, "Abierta", the typed covers (1 when none);
// the product itself in the first course, where every table starts.
TEST_P(ReservaBusqueda, AnAutomaticComboBringsItsComponents)
{
    // The third component is the product itself. It must come in as a plain component and not
    // bring its own combo again, so exactly four lines are expected.
    sql(QStringLiteral("INSERT INTO Combos (IdCategoria, IdProducto, Automatico, Categoria, "
                       "Codigo, Orden, Unidades, CogerUnidadAuto) VALUES "
                       "(1, 1, 1, 2, 1, 0, 1, 0), (1, 1, 1, 2, 3, 10, 1, 0), "
                       "(1, 1, 1, 1, 1, 20, 1, 0)"));
    ponMesa(QStringLiteral("31"));
    v->cComensales->setCaption(QString());
    v->cPanta->clear();
    reserva(1, 1);
    auto r = db().query(QStringLiteral("SELECT Secuencia, Categoria, Codigo, Comensales, N_Tiquet, "
                                       "Edo, Orden, Importe FROM TiraAbierta WHERE Mesa = '31' "
                                       "ORDER BY Secuencia"));
    ASSERT_TRUE(r.ok());
    QStringList filas;
    // Each line is flattened to one text: number, category/product, covers, ticket, state, course
    // and amount. The state is trimmed so that a column padded with blanks compares the same.
    for (const QSqlRecord &f : *r)
        filas << QStringLiteral("%1|%2/%3|%4|%5|%6|%7|%8")
                     .arg(f.value(0).toString(), f.value(1).toString(), f.value(2).toString(),
                         f.value(3).toString(), f.value(4).toString(),
                         f.value(5).toString().trimmed(), f.value(6).toString(),
                         Importe::fromVariant(f.value(7)).value().toString(2));
    // The components' Orden 0, 10 and 20 become courses 1, 2 and 3. They cost 0,00 because the
    // combo's price is on the product's own line.
    EXPECT_EQ(filas,
        (QStringList { QStringLiteral("1|1/1|1|0|Abierta|1|0,10"),
            QStringLiteral("2|2/1|1|0|Abierta|1|0,00"), QStringLiteral("3|2/3|1|0|Abierta|2|0,00"),
            QStringLiteral("4|1/1|1|0|Abierta|3|0,00") }));
    EXPECT_EQ(v->Data1->rowCount(), 4);
}

// A menu that is not automatic opens its dishes' picker over the line just booked, as the
// product key does: the plain one, or the advanced one with lMenusAvanzado.
TEST_P(ReservaBusqueda, AMenuOpensItsPickerOverItsLine)
{
    sql(QStringLiteral("INSERT INTO Combos (IdCategoria, IdProducto, Automatico, Categoria, "
                       "Codigo, Orden, Unidades, CogerUnidadAuto) VALUES "
                       "(2, 2, 0, 2, 1, 0, 1, 0)"));
    for (int avanzado : { 0, 1 }) {
        SCOPED_TRACE(avanzado);
        Param.lMenusAvanzado = avanzado;
        dialogos.clear();
        QString codigo, descripcion;
        // An impossible ID, so the check fails if the picker never opened.
        qint64 menu = -1;
        otro = [&](QDialog &d) {
            // Both pickers share this base, so one cast serves for the two rounds.
            auto &o = static_cast<sales::DialogoOpciones &>(d);
            codigo = o.cCódigo->caption();
            descripcion = o.cDesc->caption();
            menu = v->nID_Menu;
            // Cancelling the picker doesn't undo the booking: the menu's line is still looked up
            // afterwards.
            d.reject();
        };
        reserva(2, 2);
        EXPECT_EQ(
            dialogos, QStringList { QString::fromLatin1(avanzado ? "frmACombos" : "frmAMenus") });
        EXPECT_EQ(codigo, QStringLiteral("2"));
        EXPECT_EQ(descripcion, QStringLiteral("Tapa 1000 gramos"));
        // The newest line, because the second round books the same menu again beside the first
        // one.
        const auto id = db().scalar(QStringLiteral("SELECT MAX(ID) FROM TiraAbierta WHERE "
                                                   "Categoria = 2 AND Codigo = 2"));
        EXPECT_EQ(menu, id.value().toLongLong());
    }
}

// Options booked as lines hang from the product's line: it is written, and nID_Menu set to its
// ID, before the options dialog opens.
TEST_P(ReservaBusqueda, OptionsAsLinesOpenOnceTheLineIsWritten)
{
    Param.lMuestraAtributosGrid = QStringLiteral("1");
    int lineasAlAbrir = -1;
    qint64 menuPantalla = -1;
    qint64 menuBusca = -1;
    otro = [&](QDialog &d) {
        // Counted from inside the dialog: the two lines of SetUp plus the new one give 3, which
        // proves that it was already written.
        lineasAlAbrir = lineas(QStringLiteral("12"));
        menuPantalla = v->nID_Menu;
        // The search is the dialog's caller. If it were anything else the cast would give null and
        // menuBusca would stay at -1, failing the check.
        if (auto *b = qobject_cast<sales::frmBusca *>(static_cast<Form &>(d).frm.data()))
            menuBusca = b->nID_Menu;
        d.reject();
    };
    reserva(2, 4);
    EXPECT_EQ(dialogos, QStringList { QStringLiteral("frmAtrib") });
    const auto id = db().scalar(
        QStringLiteral("SELECT ID FROM TiraAbierta WHERE Mesa = '12' AND Secuencia = 3"));
    ASSERT_TRUE(id.ok() && id->isValid());
    EXPECT_EQ(lineasAlAbrir, 3);
    EXPECT_EQ(menuPantalla, id->toLongLong());
    EXPECT_EQ(menuBusca, id->toLongLong());
}

// Two terminals on one table: the other books from its own connection while this one's person
// keypad is open, after this one counted the table; each line keeps a number of its own.
TEST_P(ReservaBusqueda, TwoTerminalsOnOneTableGetDistinctNumbers)
{
    // The seat question is what keeps the booking open halfway, so the department's row, the
    // screen's flag and the terminal's parameter are all switched on.
    db().exec(QStringLiteral("UPDATE Departamentos SET PreguntaPosicionPlato = 1"));
    lPreguntaPosicionPlato = true;
    Param.lActivadoPosicionPlatoenKUZ = 1;
    auto otra = secondConnection();
    std::optional<int> suya;
    // Runs while the keypad of reserva below is open. An ASSERT that fails in here leaves the
    // lambda and not the test, but `suya` then stays empty and the check after the booking catches
    // it.
    enTeclado = [&] {
        data::LineaTira l;
        l.departamento = 1;
        l.mesa = QStringLiteral("12");
        l.comensales = 3;
        l.categoria = 1;
        l.codigo = 1;
        l.nTiquet = 57;
        l.camarero = 5;
        l.unidades = 1;
        l.importe = eur("0.10");
        l.fecha = QDate(2026, 3, 29);
        l.hora = QTime(0, 0, 6);
        l.idKuz = QStringLiteral("T4");
        l.moneda = QStringLiteral("EUR");
        // The table still has two lines, so this terminal asks for 3, the same number the open
        // booking has counted.
        auto n = data::secuenciaReserva(*otra, 1, QStringLiteral("12"));
        ASSERT_TRUE(n.ok());
        auto r = data::insertOpenLine(*otra, l, *n);
        ASSERT_TRUE(r.ok()) << r.error().toStdString();
        // The number really written, which insertOpenLine returns and which may differ from the
        // one asked for.
        suya = r->secuencia;
    };
    reserva(2, 3);
    ASSERT_EQ(suya, 3);
    EXPECT_EQ(secuencias(QStringLiteral("12")), (std::vector<int> { 1, 2, 3, 4 }));
    const auto mia = db().scalar(QStringLiteral(
        "SELECT Secuencia FROM TiraAbierta WHERE Mesa = '12' AND Categoria = 2 AND Codigo = 3"));
    // This terminal had counted two lines, so it also asked for 3; finding it taken, it moves on
    // to 4 instead of failing or overwriting.
    EXPECT_EQ(mia.value().toInt(), 4);
}

// Line 2 of three deleted by another terminal after this screen loaded the table: the booking
// asks for the count plus one (3), which is taken, and takes 4.
TEST_P(ReservaBusqueda, ALineDeletedBeforeTheBookingIsPassedOver)
{
    sql(QStringLiteral("INSERT INTO TiraAbierta (Departamento, Mesa, Secuencia, Comensales, "
                       "Categoria, Codigo, Unidades, Importe, N_Tiquet, Edo, TipoCargo, Tarifa) "
                       "VALUES (1, '12', 3, 3, 1, 1, 1, 0.10, 57, 'Pendiente', 'A', 'N')"));
    // The screen now holds three lines, and the deletion below goes through another connection, so
    // it isn't told of it.
    v->LeeMesas();
    auto otra = secondConnection();
    ASSERT_TRUE(otra->exec(QStringLiteral("DELETE FROM TiraAbierta WHERE Mesa = '12' AND "
                                          "Secuencia = 2"))
                    .ok());
    reserva(2, 3);
    // The free number 2 is not filled again: the new line goes after the last one.
    EXPECT_EQ(secuencias(QStringLiteral("12")), (std::vector<int> { 1, 3, 4 }));
}

// A gin at 6,00 with its mixer "Tónica" (ImporteCombinado 2.20), no escandallo, no fixed
// tariff: one line at 8.20 whose mixer columns carry the tonic; a gin that asks for a free
// description still carries it.
TEST_P(ReservaBusqueda, ACombinedDrinkCarriesItsMixer)
{
    // The tonic has a price of its own, 2.50, which must not be used: as a mixer it adds its
    // ImporteCombinado, so the line costs 6.00 + 2.20 = 8.20.
    sql(QStringLiteral("INSERT INTO Productos (IdCategoria, IdProducto, Descripcion, Precio, "
                       "Precio3, ImporteCombinado, DescLibre, Desactivado) VALUES "
                       "(1, 10, 'Ginebra', 6, 6, 0, 0, 0), (1, 11, 'Tónica', 2.50, 2.50, 2.20, "
                       "0, 0);"
                       "INSERT INTO Nexo (IdCategoria, IdProducto, Categoria, Codigo, "
                       "Descripcion, Orden) VALUES (1, 10, 1, 11, 'Tónica', 0)"));
    for (bool descLibre : { false, true }) {
        SCOPED_TRACE(descLibre);
        db().exec(QStringLiteral("UPDATE Productos SET DescLibre = ? WHERE IdProducto = 10"),
            { descLibre ? 1 : 0 });
        // Clears the first round's line, so that the second one also books number 3.
        db().exec(QStringLiteral("DELETE FROM TiraAbierta WHERE Secuencia > 2"));
        // The options dialog offers the mixers as buttons, and the first is the tonic. Any other
        // dialog is accepted as it stands, which covers the free description of the second round.
        otro = [](QDialog &d) {
            if (d.objectName() == QLatin1String("frmAtrib"))
                static_cast<sales::frmAtrib &>(d).bBoton(0)->press();
            else
                d.accept();
        };
        reserva(1, 10);
        const auto fila = db().first(
            QStringLiteral("SELECT * FROM TiraAbierta WHERE Mesa = '12' AND Secuencia = 3"));
        ASSERT_TRUE(fila.ok() && fila->has_value());
        const QSqlRecord &r = **fila;
        // The mixer goes before the product, as the unit does in "BOT-RON".
        EXPECT_EQ(r.value(QStringLiteral("Desc")).toString(), QStringLiteral("Tónica-Ginebra"));
        EXPECT_EQ(Importe::fromVariant(r.value(QStringLiteral("Importe"))).value(), eur("8.20"));
        EXPECT_EQ(
            Importe::fromVariant(r.value(QStringLiteral("ImporteCombinado"))).value(), eur("2.20"));
        EXPECT_EQ(r.value(QStringLiteral("FK_CODUNIDAD")).toString(), QStringLiteral("CB"));
        EXPECT_EQ(r.value(QStringLiteral("CodCombinado")).toInt(), 11);
        EXPECT_EQ(r.value(QStringLiteral("CatCombinado")).toInt(), 1);
        EXPECT_EQ(r.value(QStringLiteral("DescCombinado")).toString(), QStringLiteral("Tónica"));
    }
}

// The derived fixture is a test suite of its own for the framework, so it needs its own
// instantiation besides that of BuscaProducto.
KUZ_INSTANTIATE_DB_TEST(ReservaBusqueda);

} // namespace frmbusca_tests
