// The sales screen's "Tickets" key on the demo site: the closed-documents window for an
// administrator, the refusal for anyone else.
#include "charging/frmFacts.h"
#include "platform/forms/Forms.h"
#include "platform/forms/Modal.h"
#include "sales/fKUZ.h"
#include "support/DbFixture.h"
#include "support/Dialogos.h"
#include "support/PantallaVentas.h"
#include "support/Pantallazo.h"
#include "support/Textos.h"
#include "terminal/Globals.h"
#include "terminal/ParametrosKuz.h"
#include "terminal/TerminalParams.h"

#include <QCoreApplication>
#include <QRegularExpression>
#include <QSize>
#include <QTest>

#include <gtest/gtest.h>

using namespace kuz;
using namespace kuz::terminal;
using namespace kuz::platform;
using kuz::test::t;

namespace {

// Presses the sales screen's bFacts key against the demo data and compares, as text, what the
// dialogs showed. The fixture loads the site and its parameters before it builds the screen, then
// installs a Modal script that answers each dialog in place of a person and adds what it saw to
// pasos. The first test relies on that script. The second puts its own in its place to read the
// grid, colours and captions of the open window. Both set the department and waiter labels before
// the key, since who is asking decides the outcome.
class FactsVentas : public test::DbTest
{
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        loadDemo();
        cIDKuz = QStringLiteral("1");
        CargaParametros(cIDKuz);
        test::parametrosPantallaVentas();
        // Each document becomes number/room, so "0/101" in the expected text is a row with ticket
        // number 0 and room 101.
        Modal::script([this](QDialog &d) {
            if (auto *f = qobject_cast<charging::frmFacts *>(&d)) {
                QStringList filas;
                for (int i = 0; i < f->Data1->rowCount(); ++i)
                    filas << f->Data1->value(i, QStringLiteral("N_Tiquet")).toString() + u'/'
                            + f->Data1->value(i, QStringLiteral("Habitacion")).toString();
                pasos << f->windowTitle() + QStringLiteral(": ") + filas.join(u' ');
                f->bCerrar->press();
                return;
            }
            // Any other dialog is written down and rejected, so an unexpected message shows up in
            // the comparison instead of waiting for an answer.
            pasos << test::textoDialogo(d);
            d.reject();
        });
        v = Forms::get<sales::fKUZ>();
    }
    void TearDown() override
    {
        // The script holds this fixture's pointer, so it goes first; the screen is unloaded while
        // its database is still there.
        Modal::script({});
        Forms::unload<sales::fKUZ>();
        DbTest::TearDown();
    }

    // Obtained from Forms and given back through Forms::unload; the fixture never deletes it.
    sales::fKUZ *v = nullptr;
    QStringList pasos;
};

TEST_P(FactsVentas, TicketsOpensTheDaysDocumentsForAnAdministratorOnly)
{
    struct Caso
    {
        const char *camarero;
        const char *pasos;
    };
    const Caso casos[] = {
        { "1", "Facturas/Tiquets emitidos: 4/ 3/ 2/ 0/101" },
        { "2", "Error: Usuario no autorizado..." },
        { "", "Error: Usuario no autorizado..." },
    };
    for (const Caso &c : casos) {
        v->cCodDpto->setCaption(QStringLiteral("1"));
        v->cCamarero->setCaption(QString::fromLatin1(c.camarero));
        // The label starts filled in each case, so the empty caption checked after the press shows
        // that the key cleared it, on the refusals as well as on the accepted waiter.
        v->cPass->setCaption(QStringLiteral("1234")); // left by an earlier prompt
        pasos.clear();
        v->bFacts->press();
        EXPECT_EQ(t(pasos), c.pasos) << c.camarero;
        EXPECT_EQ(t(v->cPass->caption()), "") << c.camarero;
    }
    EXPECT_EQ(v->bFacts->text(), QStringLiteral("Tickets"));
}

// The demo restaurant's day with three more documents: ticket 3 gets a returned line booked
// for one more cover, ticket 5 is 3 x 16,00 (its printed base 43,64, the lines' own 43,65) and
// ticket 6 cancels ticket 2. Through the "Tickets" key every document is one row, the cancelled
// one marked, none "ERROR" on a site that sends nothing to Verifactu; a row shows the base its
// ticket printed and never the reason typed for another row.
TEST_P(FactsVentas, EachDocumentIsOneRowWithItsPrintedBaseAndItsState)
{
    // One string serves as the insert's target list and as the start of its select, which keeps
    // both in the same column order. "Desc" is quoted because it is an SQL keyword.
    const QString columnas = QStringLiteral(
        "Departamento, Mesa, nMesaOrden, Secuencia, Comensales, Categoria, Codigo, Orden, "
        "Unidades, Importe, Fecha, Hora, HoraCierreTicket, Turno, Camarero, Edo, N_Tiquet, "
        "SerieTicket, Albaran, Habitacion, Nombre, Reserva, \"Desc\", lImpreso, Dto, Tips, "
        "DtoClub, Fp0, Imp0, Imp0Iva, Hab0, Nom0, Fp1, Imp1, Imp1Iva, Hab1, Nom1, Fp2, Imp2, "
        "Imp2Iva, Hab2, Nom2, Fp3, Imp3, Imp3Iva, Hab3, Nom3, Fp4, Imp4, Imp4Iva, Hab4, Nom4, "
        "FpTips, Moneda, AllInc, IDKUZ, Tarifa");
    // Copies the Tira rows that match `donde`, with some columns replaced. `cambios` is a list of
    // column=expression parted by semicolons: "N_Tiquet=5" turns N_Tiquet in the select into "5 AS
    // N_Tiquet".
    auto copia = [&](const QString &cambios, const QString &donde) {
        QString select = columnas;
        for (const QString &c : cambios.split(u';', Qt::SkipEmptyParts)) {
            const QString nombre = c.section(u'=', 0, 0).trimmed();
            // The word boundaries keep a change to Imp0 from also hitting Imp0Iva. The expression
            // is taken from the source row, so "Imp0=-Imp0" selects the negated amount.
            select.replace(QRegularExpression(QStringLiteral("\\b%1\\b").arg(nombre)),
                c.section(u'=', 1) + QStringLiteral(" AS ") + nombre);
        }
        sql(QStringLiteral("INSERT INTO Tira (%1) SELECT %2 FROM Tira WHERE %3")
                .arg(columnas, select, donde));
    };
    copia(QStringLiteral("Secuencia=6; Comensales=3; Unidades=1; Importe=-3.90"),
        QStringLiteral("N_Tiquet = 3 AND Secuencia = 5"));
    // Three lines of 16,00 make 48,00. At 10% the base of the whole is 48,00 / 1,10 = 43,64, while
    // each line alone gives 14,55 and three of them 43,65. The row must show the first figure, the
    // one stored in Imp0.
    copia(QStringLiteral("N_Tiquet=5; Importe=16.00; Unidades=1; Imp0=43.64; Imp0Iva=48.00"),
        QStringLiteral("N_Tiquet = 3 AND Secuencia IN (1, 2, 3)"));
    copia(QStringLiteral("N_Tiquet=6; Importe=-Importe; Imp0=-Imp0; Imp0Iva=-Imp0Iva"),
        QStringLiteral("N_Tiquet = 2"));
    // This link is what marks ticket 2 as cancelled by 6; the negated lines alone only add another
    // document.
    sql(QStringLiteral("INSERT INTO DocumentosAnulados (Departamento, TipoDocumento, Numero, "
                       "NumeroAnulacion, SerieAnulacion) VALUES (1, 'T', 2, 6, 'FS1')"));
    Param.lActivadoConexionVeriFactu = 0;

    QStringList filas, bases, motivos;
    // Takes the place of the fixture's script. It writes to this test's locals by reference, and
    // runs inside the click on bFacts further down.
    Modal::script([&](QDialog &d) {
        auto *f = qobject_cast<charging::frmFacts *>(&d);
        if (!f) {
            pasos << test::textoDialogo(d);
            d.reject();
            return;
        }
        // The cell rectangles and clicks below need a grid that is already shown and laid out.
        f->show();
        QCoreApplication::processEvents();
        auto *m = f->dxDBGrid2->model();
        for (int i = 0; i < m->rowCount(); ++i) {
            const QColor fondo = m->index(i, charging::frmFacts::ColTicket)
                                     .data(Qt::BackgroundRole)
                                     .value<QColor>();
            // Number/total/state/background, with "-" where the model gives no colour:
            // "2/49,20/ANULADO/#c0c0c0".
            filas << m->index(i, charging::frmFacts::ColTicket).data().toString() + u'/'
                    + m->index(i, charging::frmFacts::ColTotal).data().toString() + u'/'
                    + f->pinturaCelda(i, charging::frmFacts::ColEstado).estado + u'/'
                    + (fondo.isValid() ? fondo.name() : QStringLiteral("-"));
        }
        EXPECT_TRUE(test::guardaEnPantalla(*f, QStringLiteral("frmFacts-demo")));
        EXPECT_TRUE(
            test::guardaEnPantalla(*f, QStringLiteral("frmFacts-demo-1920"), QSize(1920, 1080)));
        auto *grid = f->dxDBGrid2;
        // Each tap moves to another document, the first one last.
        for (int i : { 1, 2, 3, 4, 5, 0 }) {
            // Typed again before every tap, so each empty text collected afterwards comes from
            // that change of row.
            f->txtMotivoAnulacion->setText(QStringLiteral("Error de cobro"));
            const QRect celda = grid->visualRect(m->index(i, charging::frmFacts::ColTicket));
            QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, celda.center());
            bases << f->cBase->caption();
            motivos << f->txtMotivoAnulacion->text();
        }
        QTest::mouseClick(f->bCerrar, Qt::LeftButton);
    });
    v->cCodDpto->setCaption(QStringLiteral("1"));
    v->cCamarero->setCaption(QStringLiteral("1"));
    QTest::mouseClick(v->bFacts, Qt::LeftButton);
    EXPECT_TRUE(pasos.isEmpty()) << t(pasos);
    EXPECT_EQ(t(filas),
        t(QStringList { QStringLiteral("6/-49,20//#ff8000"), QStringLiteral("5/48,00//-"),
            QStringLiteral("4/17,50//-"), QStringLiteral("3/52,50//-"),
            QStringLiteral("2/49,20/ANULADO/#c0c0c0"), QStringLiteral("0/22,20/ROOM/#add8e6") }));
    // In the order of the taps, not of the rows: tickets 5, 4, 3, 2, the room document and last
    // ticket 6, whose base is the negative of ticket 2's.
    EXPECT_EQ(t(bases),
        t(QStringList { QStringLiteral("43,64"), QStringLiteral("15,91"), QStringLiteral("47,73"),
            QStringLiteral("44,73"), QStringLiteral("20,18"), QStringLiteral("-44,73") }));
    EXPECT_EQ(t(motivos), t(QStringList(6, QString())));
}

KUZ_INSTANTIATE_DB_TEST(FactsVentas);

} // namespace
