// The closed-documents window offscreen, pressed through its own controls.
#include "charging/EmitidosFixture.h"
#include "charging/frmFacts.h"
#include "platform/forms/Modal.h"
#include "support/Dialogos.h"
#include "support/Pantallazo.h"
#include "support/Textos.h"
#include "terminal/Globals.h"
#include "terminal/TerminalParams.h"

#include <QHeaderView>
#include <QTest>

#include <functional>

using namespace kuz;
using namespace kuz::charging;
using namespace kuz::platform;
using kuz::test::t;

namespace {

class frmFactsTest : public test::EmitidosTest
{
protected:
    void SetUp() override
    {
        EmitidosTest::SetUp();
        Param.lAjustarPantalla = QStringLiteral("0");
        Param.lMuestraSoloNFacturas = 0;
        Param.lActivadoSociedad = QStringLiteral("0");
        Param.lOrdenaEmitidosFechaHora = 0;
        Param.lTavon = QStringLiteral("0");
        Param.lRecuperaFac = QStringLiteral("0");
        Modal::script([this](QDialog &d) {
            if (auto *v = qobject_cast<frmFacts *>(&d)) {
                if (cuerpo)
                    cuerpo(*v);
                if (v->isVisible())
                    v->bCerrar->press();
                return;
            }
            dialogos << test::textoDialogo(d);
            d.reject();
        });
    }
    void TearDown() override
    {
        Modal::script({});
        EmitidosTest::TearDown();
    }

    // Opens the window on `dpto` and runs `c` on it while it shows.
    int abre(int dpto, std::function<void(frmFacts &)> c)
    {
        Param.nCodDpto = qint16(dpto);
        cuerpo = std::move(c);
        frmFacts v;
        return Modal::run(v);
    }

    // A column of the grid, top to bottom, as it shows.
    static QStringList columna(frmFacts &v, int col)
    {
        QStringList r;
        auto *m = v.dxDBGrid2->model();
        for (int i = 0; i < m->rowCount(); ++i)
            r << (col == frmFacts::ColEstado ? v.pinturaCelda(i, col).estado
                                             : m->index(i, col).data().toString());
        return r;
    }

    static void pulsaCabecera(frmFacts &v, int col)
    {
        QHeaderView *h = v.dxDBGrid2->horizontalHeader();
        QTest::mouseClick(h->viewport(), Qt::LeftButton, {},
            QPoint(h->sectionViewportPosition(col) + h->sectionSize(col) / 2, h->height() / 2));
    }

    std::function<void(frmFacts &)> cuerpo;
    QStringList dialogos;
};

// f = 0.10 adds the rate to 2 x 5.00; prices with VAT (f = 1.10) list them as they are.
TEST_P(frmFactsTest, TotalColumnShowsTheDocumentWithVat)
{
    for (int dpto : { 1, 2 })
        emitido(dpto, { 3, 0, "", "1", "5,00", 2 });
    QString titulo;
    abre(2, [&](frmFacts &v) {
        titulo = v.windowTitle();
        EXPECT_EQ(columna(v, frmFacts::ColTotal), QStringList { QStringLiteral("11,00") });
        EXPECT_EQ(v.cCodDpto->caption(), QStringLiteral("2"));
        // Another department through the code label, as the picker writes it.
        v.cCodDpto->setCaption(QStringLiteral("1"));
        EXPECT_EQ(columna(v, frmFacts::ColTotal), QStringList { QStringLiteral("10,00") });
    });
    EXPECT_EQ(titulo, QStringLiteral("Facturas/Tiquets emitidos"));
    EXPECT_TRUE(dialogos.isEmpty()) << t(dialogos);
}

// Each row painted by its state: a negative total in orange with white text on every cell, an
// unsent delivery note light blue with "ROOM", an unsent ticket "ERROR" on tomato in its state
// cell only.
TEST_P(frmFactsTest, RowsArePaintedByTheirState)
{
    emitido(2, { 5, 0, "", "1", "-3,00", 1, "1", 0, "20:00:00", 1 });
    emitido(2, { 4, 0, "", "1", "-3,00", 1, "1", 0, "20:00:00", 0 });
    emitido(2, { 3, 0, "", "1", "10,00", 1, "1", 0, "20:00:00", 0 });
    emitido(2, { 2, 0, "", "1", "10,00", 1, "1", 0, "20:00:00", 1 });
    emitido(2, { 0, 7, "101", "1", "10,00", 1, "3", 0, "20:00:00", 0 });
    abre(2, [&](frmFacts &v) {
        EXPECT_EQ(columna(v, frmFacts::ColEstado),
            QStringList({ "EXITO", "ERROR", "ERROR", "EXITO", "ROOM" }));
        auto *m = v.dxDBGrid2->model();
        auto fondo = [m](int fila, int col) {
            return m->index(fila, col).data(Qt::BackgroundRole).value<QColor>();
        };
        auto texto = [m](int fila, int col) {
            return m->index(fila, col).data(Qt::ForegroundRole).value<QColor>();
        };
        for (int col : { int(frmFacts::ColTicket), int(frmFacts::ColEstado) }) {
            EXPECT_EQ(fondo(0, col), QColor(255, 128, 0)) << col;
            EXPECT_EQ(texto(0, col), QColor(Qt::white)) << col;
            EXPECT_EQ(fondo(4, col), QColor(173, 216, 230)) << col;
        }
        EXPECT_EQ(fondo(2, frmFacts::ColEstado), QColor(255, 99, 71));
        EXPECT_EQ(texto(2, frmFacts::ColEstado), QColor(Qt::white));
        EXPECT_FALSE(m->index(2, frmFacts::ColTicket).data(Qt::BackgroundRole).isValid());
        EXPECT_EQ(fondo(3, frmFacts::ColEstado), QColor(255, 165, 0));
    });
}

// Header clicks sort by their column; "Serie", "Estado" and "hab" change nothing. The room
// filter seeks its text as typed, quotes and backslashes included, and the arrows walk the list.
TEST_P(frmFactsTest, HeadersFilterAndArrowsPickTheRows)
{
    emitido(2, { 1, 0, "O'1", "3", "30,00" });
    emitido(2, { 2, 0, "A\\2", "1", "5,00" });
    emitido(2, { 3, 0, "305", "2", "12,00" });
    abre(2, [&](frmFacts &v) {
        const auto tickets = [&v] { return t(columna(v, frmFacts::ColTicket)); };
        EXPECT_EQ(tickets(), "3|2|1");
        struct Caso
        {
            int columna;
            const char *orden;
        };
        const Caso casos[] = { { frmFacts::ColTotal, "1|3|2" }, { frmFacts::ColSerie, "1|3|2" },
            { frmFacts::ColMesa, "1|3|2" }, { frmFacts::ColHab, "1|2|3" },
            { frmFacts::ColEstado, "1|2|3" }, { frmFacts::ColTicket, "3|2|1" },
            { frmFacts::ColHab0, "3|2|1" } };
        // Each click starts from the list the one before left.
        const char *previo = "3|2|1";
        for (const Caso &c : casos) {
            pulsaCabecera(v, c.columna);
            const bool cambia = c.columna != frmFacts::ColSerie && c.columna != frmFacts::ColEstado
                && c.columna != frmFacts::ColHab0;
            EXPECT_EQ(tickets(), cambia ? c.orden : previo) << c.columna;
            previo = cambia ? c.orden : previo;
        }
        struct Filtro
        {
            const char *texto;
            const char *tickets;
        };
        const Filtro filtros[] = { { "'", "1" }, { "\\", "2" }, { "0", "3" }, { "", "3|2|1" } };
        for (const Filtro &f : filtros) {
            v.cFiltroHab->setText(QString::fromUtf8(f.texto));
            EXPECT_EQ(tickets(), f.tickets) << f.texto;
        }
        EXPECT_EQ(v.Data1->currentRow(), 0);
        v.bAbajoM->press();
        EXPECT_EQ(v.Data1->currentRow(), 1);
        EXPECT_EQ(v.lTotal->caption(), QStringLiteral("5,50"));
        v.bArribaM->press();
        v.bArribaM->press();
        EXPECT_EQ(v.Data1->currentRow(), 0);
        EXPECT_EQ(v.lTotal->caption(), QStringLiteral("13,20"));
    });
    EXPECT_TRUE(dialogos.isEmpty()) << t(dialogos);
}

// The buttons of later work say so and change nothing; a department without payment methods
// closes the window after its notice.
TEST_P(frmFactsTest, PendingButtonsAndADepartmentWithoutMethods)
{
    emitido(2, { 3 });
    abre(2, [&](frmFacts &v) {
        EXPECT_FALSE(v.fDesglose->isEnabled());
        EXPECT_TRUE(v.bCancelar->isHidden());
        EXPECT_TRUE(v.bAceptar->isHidden());
        for (TouchButton *b : { v.bImp, v.bEdit, v.bBaja, v.Recupera })
            b->press();
        EXPECT_EQ(v.bPago[0]->text(), QStringLiteral("1 - Efectivo"));
    });
    EXPECT_EQ(dialogos.size(), 4) << t(dialogos);
    for (const QString &d : dialogos)
        EXPECT_TRUE(d.contains(QStringLiteral("Opción no disponible"), Qt::CaseInsensitive))
            << d.toStdString();
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM Tira"))->toInt(), 1);
    dialogos.clear();
    bool abierta = false;
    abre(5, [&](frmFacts &) { abierta = true; });
    EXPECT_FALSE(abierta);
    EXPECT_EQ(t(dialogos), "Error: Debe crear primero las formas de Pago...");
}

// The window as the terminal shows it, browsing.
TEST_P(frmFactsTest, Screenshot)
{
    emitido(2, { 5, 0, "", "4", "-3,00" });
    emitido(2, { 4, 0, "204", "9", "18,40", 1, "2", 0, "20:00:00", 0 });
    emitido(2, { 3, 0, "", "7", "12,00" });
    emitido(2, { 0, 7, "101", "14", "20,00", 1, "3", 0, "20:00:00", 0 });
    abre(2, [&](frmFacts &v) {
        EXPECT_TRUE(test::guardaEnPantalla(v, QStringLiteral("frmFacts")));
        EXPECT_TRUE(test::guardaEnPantalla(v, QStringLiteral("frmFacts-1920"), QSize(1920, 1080)));
    });
}

KUZ_INSTANTIATE_DB_TEST(frmFactsTest);

} // namespace
