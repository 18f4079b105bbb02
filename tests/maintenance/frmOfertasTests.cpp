// The offers window on the demo site: its list and card, the save of a new and a changed offer
// with its refusals, the delete with its voucher rows, and two terminals creating offers.
#include "app/main/MenuAreas.h"
#include "data/lookups/MantenimientoOfertas.h"
#include "maintenance/frmOfertas.h"
#include "platform/forms/Forms.h"
#include "platform/forms/Modal.h"
#include "support/DbFixture.h"
#include "support/Dialogos.h"
#include "support/Pantallazo.h"

#include <QPlainTextEdit>
#include <QTest>
#include <QTextCursor>

#include <gtest/gtest.h>

#include <memory>

using namespace kuz;
using namespace kuz::platform;
using kuz::maintenance::frmOfertas;

namespace frm_ofertas_tests {

// Each test starts with an offers window already loaded and shown over the demo data, and drives
// it through its buttons and boxes. Results are then checked twice: on screen through tarjeta()
// and in the database through ofertas() and detalles(). Notices gather in avisos and questions are
// answered from respuestas, so a test sets the answers before the press that asks and clears the
// notices before the step it measures. The last data tests leave the window aside and call
// AltaOferta on a second connection while this one holds an open transaction.
class frmOfertasTest : public test::DbTest
{
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        // A skipped or failed base setup leaves w null, which the reset in TearDown accepts.
        if (IsSkipped() || HasFatalFailure())
            return;
        loadDemo();
        // Offer 2 gets a voucher row so that the delete test can tell whether removing offer 1
        // spares the rows of another offer.
        sql(QStringLiteral("INSERT INTO DetalleOfertas (Pk_Oferta, DescripcionOferta) VALUES "
                           "(2, 'Vale de la segunda oferta')"));
        // The dialog answers are installed before the window loads, so a notice raised while
        // loading would be recorded too.
        test::respondeDialogos(avisos, respuestas);
        w = std::make_unique<frmOfertas>();
        w->load();
        w->show();
    }
    void TearDown() override
    {
        // The window is destroyed before the base fixture tears down the database it was loaded
        // from.
        w.reset();
        Modal::script({});
        DbTest::TearDown();
    }
    // Joins the card as code|description|text|percentage|kinds, the last part being one digit for
    // EsDescuento and one for EsSuplemento. An empty new card reads "|||0|00".
    QString tarjeta() const
    {
        return w->cCódigo->text() + u'|' + w->cDescripción->text() + u'|'
            + w->ListOferta->toPlainText() + u'|' + w->txtValorDto->text() + u'|'
            + QString::number(w->EsDescuento->isChecked())
            + QString::number(w->EsSuplemento->isChecked());
    }
    QStringList ofertas()
    {
        // The percentage is multiplied by ten and cast, so one decimal survives as an integer:
        // 12.5 reads 125. COALESCE is needed because joining a NULL text with || would turn the
        // whole row into NULL.
        return filas({ "SELECT IDOFERTA || ':' || DESCRIPCION || ':' || COALESCE(TEXTO_OFERTA, "
                       "'-') || ':' || EsDescuento || EsSuplemento || ':' || "
                       "CAST(Oferta_Porcentaje * 10 AS INTEGER) FROM TiposOfertas ORDER BY "
                       "IDOFERTA" });
    }
    QStringList detalles()
    {
        return filas({ "SELECT Pk_Oferta FROM DetalleOfertas ORDER BY Pk_Oferta" });
    }

    std::unique_ptr<frmOfertas> w;
    QStringList avisos;
    QList<bool> respuestas;
};
KUZ_INSTANTIATE_DB_TEST(frmOfertasTest);

// In the format of ofertas(): "00:100" means neither kind is set and the percentage is 10.0.
const QStringList kOfertasDemo { QStringLiteral("1:Oferta 10%:El 10% de cada ticket:00:100"),
    QStringLiteral("2:Oferta 20%:El 20% de cada ticket:00:200") };

} // namespace frm_ofertas_tests

using namespace frm_ofertas_tests;

TEST_P(frmOfertasTest, TheMenuItemOpensTheTwoDemoOffers)
{
    QString vista;
    // The script must be in place before the window opens, since the card is read and closed from
    // inside it. It replaces the answers installed by SetUp. ASSERT_NE leaves only the lambda, so
    // a wrong dialog leaves vista empty and the comparison below fails as well.
    Modal::script([&](QDialog &d) {
        auto *o = qobject_cast<frmOfertas *>(&d);
        ASSERT_NE(o, nullptr) << d.objectName().toStdString();
        vista = o->windowTitle() + u'|' + o->cModo->caption() + u'|'
            + QString::number(o->Data1->rowCount()) + u'|' + o->cDescripción->text();
        o->bCerrar->press();
    });
    EXPECT_TRUE(app::abreVentanaArea(QStringLiteral("frmOfertas"), {}));
    EXPECT_EQ(vista, QStringLiteral("Mantenimiento de Ofertas|Consulta|2|Oferta 10%"));
    EXPECT_EQ(ofertas(), kOfertasDemo);
}

// A new offer with its lines, kind and percentage: the next code, kept in the card; the kind
// boxes exclude each other. A change starts from the stored percentage and touches that offer
// only.
TEST_P(frmOfertasTest, ANewAndAChangedOfferAreStoredAsTyped)
{
    w->bAlta->press();
    EXPECT_EQ(w->cModo->caption(), QStringLiteral("Alta"));
    EXPECT_EQ(tarjeta(), QStringLiteral("|||0|00"));
    EXPECT_TRUE(w->bNum->isEnabled());
    // The code cannot be typed in a new offer; the save supplies it, here 3 after the demo's 1 and
    // 2.
    EXPECT_FALSE(w->cCódigo->isEnabled());
    // The outer spaces are deliberate: the row and the card are both expected to keep them.
    w->cDescripción->setText(QStringLiteral("  Happy hour "));
    w->ListOferta->setPlainText(QStringLiteral("De 18 a 20 h\nSolo en barra"));
    w->txtValorDto->setText(QStringLiteral("12,5"));
    // Real clicks are used because the exclusion is expected when a person ticks a box. The second
    // click must clear the first, which gives the "10" stored below.
    QTest::mouseClick(w->EsSuplemento, Qt::LeftButton);
    QTest::mouseClick(w->EsDescuento, Qt::LeftButton);
    EXPECT_FALSE(w->EsSuplemento->isChecked());
    w->bAceptar->press();
    EXPECT_TRUE(avisos.isEmpty()) << avisos.join(u'\n').toStdString();
    EXPECT_EQ(ofertas(),
        kOfertasDemo
            + QStringList { QStringLiteral("3:  Happy hour :De 18 a 20 h\nSolo en barra:10:125") });
    EXPECT_EQ(w->cModo->caption(), QStringLiteral("Consulta"));
    EXPECT_EQ(tarjeta(), QStringLiteral("3|  Happy hour |De 18 a 20 h\nSolo en barra|12,5|10"));

    // Rows count from 0, so this is offer 2. Its box must show 20 and not the 12,5 of the card
    // seen before; the percentage is then left untouched and has to be saved back as 200 tenths.
    w->Data1->moveTo(1);
    w->bModificar->press();
    EXPECT_FALSE(w->bNum->isEnabled());
    EXPECT_EQ(w->txtValorDto->text(), QStringLiteral("20"));
    w->cDescripción->setText(QStringLiteral("Oferta veinte"));
    QTest::mouseClick(w->EsSuplemento, Qt::LeftButton);
    w->bAceptar->press();
    EXPECT_EQ(ofertas(),
        QStringList(
            { kOfertasDemo[0], QStringLiteral("2:Oferta veinte:El 20% de cada ticket:01:200"),
                QStringLiteral("3:  Happy hour :De 18 a 20 h\nSolo en barra:10:125") }));

    // Cancelar writes nothing and the card shows the grid's offer again.
    w->bModificar->press();
    w->cDescripción->setText(QStringLiteral("otra"));
    w->bCancelar->press();
    EXPECT_EQ(w->cDescripción->text(), QStringLiteral("Oferta veinte"));
    EXPECT_EQ(ofertas().size(), 3);
}

TEST_P(frmOfertasTest, ABlankDescriptionOrAPercentageThatIsNoNumberIsRefused)
{
    struct Caso
    {
        const char *descripcion, *porcentaje, *aviso;
    };
    // Each case has a single fault, so exactly one notice is expected. "1,2,5" covers a text made
    // only of digits and commas that is still no number.
    const Caso casos[] = {
        { "   ", "10", "Error en la descripción: La Descripción es obligatoria..." },
        { "", "10", "Error en la descripción: La Descripción es obligatoria..." },
        { "Oferta", "diez", "Error en el porcentaje: El porcentaje ha de ser un número: diez" },
        { "Oferta", "1,2,5", "Error en el porcentaje: El porcentaje ha de ser un número: 1,2,5" },
    };
    // The four cases run in both modes, eight passes in all, since a new and a changed offer must
    // be refused alike.
    for (const bool alta : { true, false }) {
        for (const Caso &c : casos) {
            SCOPED_TRACE(
                std::string(alta ? "Alta " : "Modificación ") + c.descripcion + "/" + c.porcentaje);
            avisos.clear();
            alta ? w->bAlta->press() : w->bModificar->press();
            w->cDescripción->setText(QString::fromUtf8(c.descripcion));
            w->txtValorDto->setText(QString::fromUtf8(c.porcentaje));
            w->bAceptar->press();
            EXPECT_EQ(avisos, QStringList { QString::fromUtf8(c.aviso) });
            EXPECT_EQ(w->cModo->caption(),
                alta ? QStringLiteral("Alta") : QStringLiteral("Modificación"));
            EXPECT_EQ(w->cDescripción->text(), QString::fromUtf8(c.descripcion));
            EXPECT_EQ(ofertas(), kOfertasDemo);
            // A refusal leaves the window in its editing mode, so it is cancelled before the next
            // pass presses Alta or Modificar.
            w->bCancelar->press();
        }
    }
}

// A percentage is refused outside 0 to 100, naming its field, and nothing is written; the offer's
// text keeps no more than its column holds, however it comes in.
TEST_P(frmOfertasTest, APercentageOutOfZeroToAHundredIsRefusedAndTheTextHoldsItsColumn)
{
    const QString aviso
        = QStringLiteral("Valor fuera de rango: «Valor % oferta» ha de estar entre 0 y 100.");
    struct Caso
    {
        const char *porcentaje;
        bool admitido;
    };
    // Both ends of the range are admitted, while "-0,1" and "100,5" fall just outside it, so a
    // check that rounded to whole numbers first would be caught.
    const Caso casos[] = { { "150", false }, { "-50", false }, { "100,5", false },
        { "-0,1", false }, { "100", true }, { "0", true } };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.porcentaje);
        avisos.clear();
        w->Data1->moveTo(0);
        w->bModificar->press();
        w->txtValorDto->setText(QString::fromUtf8(c.porcentaje));
        w->bAceptar->press();
        EXPECT_EQ(avisos, c.admitido ? QStringList() : QStringList { aviso });
        // value(0) yields an empty text if the row is missing, which then fails the comparison
        // instead of reading past the list.
        const QString guardado
            = filas({ "SELECT CAST(Oferta_Porcentaje AS INTEGER) FROM TiposOfertas WHERE "
                      "IDOFERTA = 1" })
                  .value(0);
        EXPECT_EQ(guardado, c.admitido ? QString::fromUtf8(c.porcentaje) : QStringLiteral("10"));
        if (!c.admitido) {
            EXPECT_EQ(w->cModo->caption(), QStringLiteral("Modificación"));
            w->bCancelar->press();
        }
        // An admitted case has stored 100 or 0, so the row goes back to 10, the value a refused
        // case expects to find. This is written behind the window's back, hence the refresh that
        // follows.
        sql(QStringLiteral("UPDATE TiposOfertas SET Oferta_Porcentaje = 10 WHERE IDOFERTA = 1"));
        // The card shows the offer as it now stands, not as another terminal's change left it.
        ASSERT_TRUE(w->Data1->refresh().ok());
    }

    // 300 letters set, then more typed: the box and the row keep the 255 of TEXTO_OFERTA.
    const QString largo = QStringLiteral("Promo ").repeated(50);
    w->Data1->moveTo(0);
    w->bModificar->press();
    w->ListOferta->setPlainText(largo);
    EXPECT_EQ(w->ListOferta->toPlainText(), largo.left(255));
    // The cursor goes to the end so that the keys try to extend a full box; typing is a different
    // way in from setPlainText and needs its own check.
    w->ListOferta->moveCursor(QTextCursor::End);
    QTest::keyClicks(w->ListOferta, QStringLiteral("xyz"));
    EXPECT_EQ(w->ListOferta->toPlainText(), largo.left(255));
    w->bAceptar->press();
    EXPECT_TRUE(avisos.isEmpty()) << avisos.join(u'\n').toStdString();
    EXPECT_EQ(filas({ "SELECT TEXTO_OFERTA FROM TiposOfertas WHERE IDOFERTA = 1" }),
        QStringList { largo.left(255).trimmed() });
}

// The delete asks; Cancelar keeps all; Aceptar takes the offer and its voucher rows only; a
// failure on the voucher rows keeps both; an empty list does nothing.
TEST_P(frmOfertasTest, TheDeleteTakesTheOfferAndItsVoucherRowsTogether)
{
    respuestas = { false };
    w->bEliminar->press();
    EXPECT_EQ(
        avisos, QStringList { QStringLiteral("Eliminar Registro: ¿Desea eliminar la Oferta: 1?") });
    EXPECT_EQ(ofertas(), kOfertasDemo);

    // The voucher delete is made to fail after the question is accepted. The first notice is the
    // question and the second the error, and finding both tables intact shows that the two deletes
    // stand or fall together.
    rehusa("DELETE", QStringLiteral("DetalleOfertas"));
    avisos.clear();
    respuestas = { true };
    w->bEliminar->press();
    ASSERT_EQ(avisos.size(), 2);
    EXPECT_TRUE(avisos[1].contains(QStringLiteral("prueba de fallo"))) << avisos[1].toStdString();
    EXPECT_EQ(ofertas(), kOfertasDemo);
    EXPECT_EQ(detalles(), QStringList({ "1", "2" }));
    // The refusal is lifted before the delete that has to succeed.
    dejaDeRehusar();

    respuestas = { true };
    w->bEliminar->press();
    EXPECT_EQ(ofertas(), QStringList { kOfertasDemo[1] });
    EXPECT_EQ(detalles(), QStringList { QStringLiteral("2") });
    EXPECT_EQ(w->cCódigo->text(), QStringLiteral("2"));

    respuestas = { true };
    w->bEliminar->press();
    // Cleared after the last offer's delete, whose question would otherwise be counted against the
    // presses on the empty list.
    avisos.clear();
    EXPECT_EQ(w->Data1->rowCount(), 0);
    w->bEliminar->press();
    w->bModificar->press();
    EXPECT_TRUE(avisos.isEmpty());
    EXPECT_EQ(w->cModo->caption(), QStringLiteral("Consulta"));
}

// Two terminals adding an offer at once: each gets a code of its own.
TEST_P(frmOfertasTest, TwoOffersCreatedAtOnceGetDistinctCodes)
{
    data::FichaOferta f;
    f.descripcion = QStringLiteral("Primera");
    data::FichaOferta g;
    g.descripcion = QStringLiteral("Segunda");
    int otroCodigo = 0;
    {
        // This terminal takes code 3, the highest code plus one, and keeps its transaction open
        // while the other one starts its own save.
        Transaction t(db());
        auto id = db().insertReturning(
            QStringLiteral(
                "INSERT INTO TiposOfertas (IDOFERTA, DESCRIPCION) SELECT "
                "COALESCE(MAX(IDOFERTA), 0) + 1, ? FROM TiposOfertas RETURNING IDOFERTA"),
            { f.descripcion });
        ASSERT_TRUE(id.ok()) << id.error().toStdString();
        EXPECT_EQ(id->toInt(), 3);
        auto otro = otroTerminal([&](Db &c) {
            auto r = data::AltaOferta(c, g);
            EXPECT_TRUE(r.ok()) << r.error().toStdString();
            // A failed save leaves 0 here, so the check for 4 fails too.
            otroCodigo = r.valueOr(0);
        });
        // The commit comes before the join: the other save may be waiting for this transaction,
        // and joining first would keep it waiting until its time limit. otroCodigo is read only
        // after the join because the other thread writes it.
        EXPECT_TRUE(t.commit().ok());
        otro.join();
    }
    EXPECT_EQ(otroCodigo, 4);
    EXPECT_EQ(filas({ "SELECT IDOFERTA || ':' || DESCRIPCION FROM TiposOfertas WHERE IDOFERTA > 2 "
                      "ORDER BY IDOFERTA" }),
        QStringList({ "3:Primera", "4:Segunda" }));
}

// A terminal that waits beyond the bound for another's write is told so, and writes nothing.
TEST_P(frmOfertasTest, ALockHeldTooLongIsToldAsAnotherTerminalsAndNothingIsWritten)
{
    platform::ConnectionSettings corta = database().settings();
    // Only the second connection gets the 200 ms limit, which keeps the test short.
    corta.lockTimeoutMs = 200;
    Db segunda;
    ASSERT_TRUE(segunda.open(corta).ok());
    data::FichaOferta f;
    f.descripcion = QStringLiteral("Esperada");
    {
        Transaction t(db());
        ASSERT_TRUE(db().exec(QStringLiteral("INSERT INTO TiposOfertas (IDOFERTA, DESCRIPCION) "
                                             "VALUES (3, 'Primera')"))
                        .ok());
        // Called on this same thread, so nothing can release the first insert meanwhile and the
        // call can end only by giving up.
        auto r = data::AltaOferta(segunda, f);
        ASSERT_FALSE(r.ok());
        EXPECT_TRUE(r.error().contains(QStringLiteral("Otro terminal"))) << r.error().toStdString();
        // Rolled back before the table is read, as db() would still see its own row 3. The demo
        // offers alone then prove that neither insert remained.
        t.rollback();
    }
    EXPECT_EQ(ofertas(), kOfertasDemo);
}

TEST_P(frmOfertasTest, Screenshot)
{
    // SetUp loads and shows the window but does not activate it, so that is done before the
    // captures, one at its own size and one at 1920 by 1080.
    w->activate();
    EXPECT_TRUE(test::guardaEnPantalla(*w, QStringLiteral("frmOfertas")));
    EXPECT_TRUE(test::guardaEnPantalla(*w, QStringLiteral("frmOfertas-1920"), QSize(1920, 1080)));
}
