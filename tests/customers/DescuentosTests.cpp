#include "customers/frmDescuentos.h"

#include "charging/frmCob2.h"
#include "dialogs/Avisos.h"
#include "dialogs/frmNum.h"
#include "platform/forms/Modal.h"
#include "support/DbFixture.h"
#include "support/Dialogos.h"
#include "support/Importes.h"
#include "support/Pantallazo.h"
#include "support/Textos.h"
#include "terminal/TerminalParams.h"

#include <QLineEdit>
#include <QMessageBox>
#include <QTest>

#include <deque>
#include <functional>
#include <vector>

using namespace kuz;
using namespace kuz::terminal;
using namespace kuz::platform;
using kuz::customers::frmDescuentos;
using kuz::test::t;

namespace {

// The table dialog as far as the discount dialog sees it: its discount box, its club labels
// and keys and the two codes.
class frmMesa : public Form, public customers::MiembrosDescuentoMesa
{
public:
    // The form owns the widgets through their parent pointer. The labels and keys are assigned to
    // inherited members, through which the discount dialog can reach them.
    frmMesa()
        : Form(QStringLiteral("frmMesa"))
    {
        cNDto = new TextField(QStringLiteral("cNDto"), this);
        lComida = new Label(QStringLiteral("lComida"), this);
        lBebida = new Label(QStringLiteral("lBebida"), this);
        bClub = new TouchButton(QStringLiteral("bClub"), QStringLiteral("Dto Socio"), this);
        bDtoMP = new TouchButton(QStringLiteral("bDtoMP"), QStringLiteral("Dto Pension"), this);
    }
    // Handed to the dialog as `oControl1`, the control that receives the resulting discount.
    TextField *cNDto;
};

// Selects the caller in the case table: Cobro builds a frmCob2, Mesa the frmMesa above.
enum class Llamador { Cobro, Mesa };

// Segments 0 "Sin segmento" (no discounts, first), 1 "Clientes" and 2 "Vacío" (none). The
// discounts of "Clientes": 5 "Cliente/20" fixed at 15 %, 6 "Club" (food 10 %, drink none), 7
// "Manual" and 9 "Sin marcas" at 8 % with its flags and shares Null. Table 10 of department 1 has
// two lines carrying an earlier discount.
class Descuentos : public test::DbTest
{
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        // Param is global and the tests change it, so a copy is kept here and put back in
        // TearDown.
        parametros = Param;
        // Starts with the club keys switch off; the case table sets it again for each row.
        Param.lFenko = QStringLiteral("0");
        customers::registraDescuentos();
        // The segments go in as 2, 1, 0 while the list is expected as 0, 1, 2, so the right order
        // cannot come from the order of insertion.
        sql(QStringLiteral(
            "INSERT INTO Departamentos (IdDepartamento, Descripcion, IVA, IdCodIVA) VALUES "
            "(1, 'Restaurante', 10, 1);"
            "INSERT INTO Productos (IdCategoria, IdProducto, Descripcion, Tipo) VALUES "
            "(1, 1, 'Entrecot', 0), (1, 2, 'Vino', 1);"
            "INSERT INTO SegmentoVentaDtos (ID_SEGMENTO, Descripcion) VALUES "
            "(2, 'Vacío'), (1, 'Clientes'), (0, 'Sin segmento');"
            "INSERT INTO Descuentos (IdCodigoDto, Descripcion, Valor, Manual, DtoClub, Comida, "
            "Bebida, Fk_CodSegmento) VALUES (5, 'Cliente/20', 15, 0, 0, 0, 0, 1), "
            "(6, 'Club', 0, 0, 1, 10, 0, 1), (7, 'Manual', 0, 1, 0, 0, 0, 1),"
            "(9, 'Sin marcas', 8, NULL, NULL, NULL, NULL, 1);"
            "INSERT INTO TiraAbierta (Departamento, Mesa, Secuencia, Categoria, Codigo, Unidades, "
            "Importe, Dto, DtoClub, SegmentoDto, fk_CodDescuento) VALUES "
            "(1, '10', 1, 1, 1, 2, 22, 10, 5, '2', 3), (1, '10', 2, 1, 2, 1, 11, 10, 5, '2', 3),"
            "(1, '11', 1, 1, 1, 1, 22, 10, 5, '2', 3);"));
        // Dialogs nest: a step on the discount dialog can open the keypad, which comes back
        // through this same handler before the step returns.
        Modal::script([this](QDialog &d) {
            const QString n = d.objectName();
            if (n == u"frmDescuentos") {
                auto &v = static_cast<frmDescuentos &>(d);
                // Runs ahead of the steps, so it sees the dialog as it opened.
                if (alAbrir)
                    alAbrir(v);
                for (const QString &p : pasos)
                    paso(v, p);
                // A cancelling step or callback has already closed the dialog; otherwise accepting
                // is the default ending, also when there are no steps.
                if (v.isVisible())
                    v.bAceptar->press();
                return;
            }
            if (n == u"frmCob2") {
                // The charge itself is not completed: once the callback has done its checks, the
                // dialog is rejected.
                if (cobro)
                    cobro(static_cast<charging::frmCob2 &>(d));
                d.reject();
                return;
            }
            // With no text waiting, a keypad falls through to the end and is reported in `avisos`
            // like any unexpected dialog.
            if (n == u"frmNum" && !teclas.empty()) {
                auto &k = static_cast<dialogs::frmNum &>(d);
                // Digits are pressed by their own value and the comma as key 12, so "12,5" becomes
                // the keys 1, 2, 12, 5.
                for (QChar c : teclas.front())
                    k.pressKey(c == u',' ? 12 : c.digitValue());
                // Removed only after the loop, which reads from this element, and before
                // accepting, so that the next keypad finds its own text.
                teclas.pop_front();
                k.bAceptar->press();
                return;
            }
            avisos << test::textoDialogo(d);
            d.reject();
        });
    }
    void TearDown() override
    {
        // The handler uses members of the fixture, so it is removed before they go away.
        Modal::script({});
        Param = parametros;
        DbTest::TearDown();
    }

    // A pick in a list, as a finger gives it.
    static void elige(QComboBox *c, const QString &texto)
    {
        const int i = c->findText(texto);
        // A text missing from the list gives -1 and stops the helper before it selects nothing.
        ASSERT_GE(i, 0) << texto.toStdString();
        c->setCurrentIndex(i);
        emit c->textActivated(texto);
    }
    // "segmento:X", "descuento:X", "teclado:N" (the keypad over the manual entry), "cancela".
    void paso(frmDescuentos &d, const QString &p)
    {
        // Takes all that follows the first colon, so "descuento:Cliente/20" gives "Cliente/20";
        // "cancela" has no colon and gives an empty text.
        const QString valor = p.section(u':', 1);
        if (p.startsWith(u"segmento:")) {
            elige(d.CmbSegmentos, valor);
        } else if (p.startsWith(u"descuento:")) {
            elige(d.cmbAuto, valor);
        } else if (p.startsWith(u"teclado:")) {
            // Queued before the press, because the keypad opens and is answered inside press().
            teclas.push_back(valor);
            d.bNum->press();
        } else if (p == u"cancela") {
            d.bCancelar->press();
        }
    }
    // The discount columns of every line of table `mesa`, "Dto|DtoClub|SegmentoDto|cod" each.
    std::string columnas(const char *mesa = "10")
    {
        QStringList r;
        auto q = db().query(QStringLiteral("SELECT Dto, DtoClub, SegmentoDto, fk_CodDescuento "
                                           "FROM TiraAbierta WHERE Mesa = ? ORDER BY Secuencia"),
            { QString::fromUtf8(mesa) });
        EXPECT_TRUE(q.ok());
        if (!q.ok())
            return {};
        for (const auto &f : *q)
            r << QStringLiteral("%1|%2|%3|%4")
                     .arg(f.value(0).toDouble())
                     .arg(Importe::fromVariant(f.value(1)).value().toString(0))
                     .arg(f.value(2).toString().trimmed())
                     .arg(f.value(3).toInt());
        return r.join(u' ').toStdString();
    }

    // Replayed on each discount dialog that opens until the list is changed.
    QStringList pasos;
    std::function<void(frmDescuentos &)> alAbrir;
    std::function<void(charging::frmCob2 &)> cobro;
    // One text for each keypad opening, used from the front.
    std::deque<QString> teclas;
    QStringList avisos;

private:
    TerminalParams parametros;
};

// What a caller holds after the dialog.
struct Resultado
{
    std::string campo; // its discount box
    int tipo = 0; // TipoDtoPersonal
    std::string segmento; // TipoCodSegmento
    std::string zoom; // the charging dialog's txtZoom
    std::string comida, bebida; // the club labels
    std::string botones; // "socio": bClub shown and bDtoMP hidden; "pension" the other way
    std::string avisos;
    bool limpia = false; // the table's discount columns cleared
    // Compares all fields, so a row also fails on an unexpected message or a label that changed.
    bool operator==(const Resultado &) const = default;
};

// GoogleTest finds this by argument lookup and uses it when a comparison fails, so the report
// shows the fields instead of raw bytes.
void PrintTo(const Resultado &r, std::ostream *os)
{
    *os << "{" << r.campo << ", " << r.tipo << ", " << r.segmento << ", " << r.zoom << ", "
        << r.comida << "/" << r.bebida << ", " << r.botones << ", " << r.avisos << ", "
        << (r.limpia ? "limpia" : "intacta") << "}";
}

// Expected with the club keys switch on when the segment in use has no discounts; the same rows
// with the switch off expect no message.
const char *const kSinDescuentos = "Error: No existen registro en la tabla de Descuentos...";

TEST_P(Descuentos, EachCaseByCallerAndClubKeysSwitch)
{
    // Each row starts with "7" in the caller's discount box and "3" and "4" on its club labels.
    // Finding one of these in the expected result therefore means that the dialog left that
    // control alone.
    struct Caso
    {
        const char *nombre;
        QStringList pasos;
        Llamador llamador;
        bool fenko;
        Resultado esperado;
    };
    // No steps at all: the dialog is accepted just as it opens.
    const QStringList sinAsignar;
    const QStringList fijo { "segmento:Clientes", "descuento:Cliente/20" };
    const QStringList club { "segmento:Clientes", "descuento:Club" };
    const QStringList manual { "segmento:Clientes", "descuento:Manual", "teclado:12,5" };
    // Moves from the fixed 15 % to the manual discount without opening the keypad, so a leftover
    // 15 would be noticed.
    const QStringList manualVacio { "segmento:Clientes", "descuento:Cliente/20",
        "descuento:Manual" };
    const QStringList segmentoVacio { "segmento:Clientes", "descuento:Cliente/20",
        "segmento:Vacío" };
    const QStringList cancela { "segmento:Clientes", "descuento:Manual", "teclado:30", "cancela" };
    using L = Llamador;
    // With the switch off the caller receives code and segment; with it on these stay empty and
    // the club or pension key is chosen instead. On the table dialog the switch also changes the
    // box: "Cliente/20" leaves 20, the part after the slash, and not its 15 %, while "Club" has no
    // slash and appears whole.
    const Caso casos[] = {
        // The unassigned segment: the charging dialog's table loses its discount.
        { "sin asignar", sinAsignar, L::Cobro, false, { "0", 0, "", "", "3", "4", "", "", true } },
        { "sin asignar", sinAsignar, L::Cobro, true,
            { "0", 0, "", "", "3", "4", "", kSinDescuentos, true } },
        { "sin asignar", sinAsignar, L::Mesa, false,
            { "< SIN ASIGNAR >", 0, "", "", "3", "4", "", "", false } },
        { "sin asignar", sinAsignar, L::Mesa, true,
            { "< SIN ASIGNAR >", 0, "", "", "3", "4", "", kSinDescuentos, false } },
        // A fixed 15 % whose description ends in "/20".
        { "fijo", fijo, L::Cobro, false, { "15", 5, "1", "Cliente/20", "3", "4", "", "", false } },
        { "fijo", fijo, L::Cobro, true, { "15", 0, "", "", "3", "4", "pension", "", false } },
        { "fijo", fijo, L::Mesa, false, { "15", 5, "1", "", "3", "4", "", "", false } },
        { "fijo", fijo, L::Mesa, true, { "20", 0, "", "", "3", "4", "pension", "", false } },
        // The club discount acts through the food share; a drink share of 0 keeps the label.
        { "club", club, L::Cobro, false, { "0", 6, "1", "Club", "10", "4", "", "", false } },
        { "club", club, L::Cobro, true, { "0", 0, "", "", "10", "0", "socio", "", false } },
        { "club", club, L::Mesa, false, { "0", 6, "1", "", "10", "4", "", "", false } },
        { "club", club, L::Mesa, true, { "Club", 0, "", "", "10", "0", "socio", "", false } },
        // A manual discount is recorded by its own code at the percentage typed.
        { "manual", manual, L::Cobro, false,
            { "12,5", 7, "1", "Manual", "3", "4", "", "", false } },
        { "manual", manual, L::Cobro, true, { "12,5", 0, "", "", "3", "4", "pension", "", false } },
        { "manual", manual, L::Mesa, false, { "12,5", 7, "1", "", "3", "4", "", "", false } },
        { "manual", manual, L::Mesa, true,
            { "Manual", 0, "", "", "3", "4", "pension", "", false } },
        // Nothing typed after a fixed discount: no percentage, not the fixed one's.
        { "manual vacío", manualVacio, L::Cobro, false,
            { "0", 7, "1", "Manual", "3", "4", "", "", false } },
        { "manual vacío", manualVacio, L::Mesa, false,
            { "0", 7, "1", "", "3", "4", "", "", false } },
        // A segment without discounts after a fixed one: its percentage stays, no codes.
        { "segmento vacío", segmentoVacio, L::Cobro, false,
            { "15", 0, "", "", "3", "4", "", "", false } },
        { "segmento vacío", segmentoVacio, L::Cobro, true,
            { "15", 0, "", "", "3", "4", "", kSinDescuentos, false } },
        { "segmento vacío", segmentoVacio, L::Mesa, false,
            { "", 0, "", "", "3", "4", "", "", false } },
        { "segmento vacío", segmentoVacio, L::Mesa, true,
            { "", 0, "", "", "3", "4", "", kSinDescuentos, false } },
        // Cancelling writes nothing, also after the keypad changed the percentage.
        { "cancela", cancela, L::Cobro, false, { "7", 0, "", "", "3", "4", "", "", false } },
        { "cancela", cancela, L::Cobro, true, { "7", 0, "", "", "3", "4", "", "", false } },
        { "cancela", cancela, L::Mesa, false, { "7", 0, "", "", "3", "4", "", "", false } },
        { "cancela", cancela, L::Mesa, true, { "7", 0, "", "", "3", "4", "", "", false } },
    };
    // What `columnas` returns for table 10 after the update at the start of each row.
    const std::string intacta = "10|5|2|3 10|5|2|3";
    for (const Caso &c : casos) {
        SCOPED_TRACE(std::string(c.nombre) + (c.llamador == L::Cobro ? " cobro" : " mesa")
            + (c.fenko ? " lFenko" : ""));
        // An earlier row may have cleared the lines, so all of them get their discount back, table
        // 11 included.
        sql(QStringLiteral("UPDATE TiraAbierta SET Dto = 10, DtoClub = 5, SegmentoDto = '2', "
                           "fk_CodDescuento = 3;"));
        Param.lFenko = QLatin1String(c.fenko ? "1" : "0");
        pasos = c.pasos;
        // The handler appends to this list; without clearing it, a message from one row would
        // count against the next.
        avisos.clear();
        Resultado r;
        frmDescuentos d;
        d.setWindowTitle(QStringLiteral("Opciones de Descuento (%)"));
        if (c.llamador == L::Cobro) {
            charging::frmCob2 v;
            v.contexto.departamento = 1;
            v.contexto.mesa = QStringLiteral("10");
            v.cDto->setCaption(QStringLiteral("7"));
            v.lComida->setCaption(QStringLiteral("3"));
            v.lBebida->setCaption(QStringLiteral("4"));
            // The dialog learns its caller and the control to fill from these two pointers, so
            // both are set before it runs.
            d.frm = &v;
            d.oControl1 = v.cDto;
            d.cDto->setText(v.cDto->caption());
            Modal::run(d);
            r.campo = t(v.cDto->caption());
            r.tipo = v.desglose.TipoDtoPersonal;
            r.segmento = t(v.desglose.TipoCodSegmento);
            r.zoom = t(v.desglose.txtZoom);
            r.comida = t(v.lComida->caption());
            r.bebida = t(v.lBebida->caption());
            // These are optional values: unset means the dialog made no choice about that key. A
            // name is given only if both are set and differ; any other combination with a value
            // becomes "?", which no row expects.
            const auto &club = v.desglose.bClubVisible;
            const auto &pension = v.desglose.bDtoMPVisible;
            if (club && pension && *club != *pension)
                r.botones = *club ? "socio" : "pension";
            else if (club || pension)
                r.botones = "?";
        } else {
            frmMesa m;
            m.cNDto->setText(QStringLiteral("7"));
            m.lComida->setCaption(QStringLiteral("3"));
            m.lBebida->setCaption(QStringLiteral("4"));
            d.frm = &m;
            d.oControl1 = m.cNDto;
            Modal::run(d);
            r.campo = t(m.cNDto->text());
            r.tipo = m.TipoDtoPersonal;
            r.segmento = t(m.TipoCodSegmento);
            r.comida = t(m.lComida->caption());
            r.bebida = t(m.lBebida->caption());
            // The form is never shown, so isVisible() would be false for both keys. isHidden()
            // reports whether a key was hidden explicitly; two keys left alone compare equal and
            // give no name.
            const bool club = !m.bClub->isHidden();
            const bool pension = !m.bDtoMP->isHidden();
            if (club != pension)
                r.botones = club ? "socio" : "pension";
        }
        r.avisos = t(avisos);
        const std::string cols = columnas();
        // A cleared line holds "0" as its segment too; an empty text there would not match.
        r.limpia = cols == "0|0|0|0 0|0|0|0";
        // The lines must be either fully cleared or fully untouched, so a partly cleared discount
        // fails here and not just as a wrong `limpia`.
        EXPECT_TRUE(r.limpia || cols == intacta) << cols;
        EXPECT_EQ(r, c.esperado);
        // Another table never changes.
        EXPECT_EQ(columnas("11"), "10|5|2|3");
    }
}

TEST_P(Descuentos, TheListsFollowThePicksAndTheManualEntryShowsOnlyForAManualDiscount)
{
    frmMesa m;
    // The checks run from the callback because the lists, captions and hidden entry have to be
    // examined while the dialog is in use.
    alAbrir = [&](frmDescuentos &d) {
        EXPECT_EQ(t(d.windowTitle()), "Opciones de Descuento (%)");
        QStringList segmentos;
        for (int i = 0; i < d.CmbSegmentos->count(); ++i)
            segmentos << d.CmbSegmentos->itemText(i);
        EXPECT_EQ(t(segmentos), "Sin segmento|Clientes|Vacío");
        EXPECT_EQ(t(d.CmbSegmentos->currentText()), "< SIN ASIGNAR >");
        EXPECT_EQ(t(d.cmbAuto->currentText()), "< SIN ASIGNAR >");
        EXPECT_EQ(t(d.SegmentoActivo->caption()), "Sin segmento");
        // Two codes of "0" joined together: neither a segment nor a discount has been chosen yet.
        EXPECT_EQ(t(d.txtCodSegmentoVenta->text() + d.txtCodDto->text()), "00");
        EXPECT_TRUE(d.cDtoManual->isHidden());

        elige(d.CmbSegmentos, QStringLiteral("Clientes"));
        EXPECT_EQ(d.cmbAuto->count(), 4);
        // The first discount is current at once; only a pick names it.
        EXPECT_EQ(t(d.cmbAuto->currentText()), "Cliente/20");
        // Filling the list already sets the code and the 15 %, although the caption that names the
        // discount remains empty until a pick.
        EXPECT_EQ(t(d.txtCodSegmentoVenta->text() + "/" + d.txtCodDto->text()), "1/5");
        EXPECT_EQ(d.porcentaje(), test::eur("15"));
        EXPECT_EQ(t(d.DescuentoActivo->caption()), "");
        EXPECT_EQ(t(d.SegmentoActivo->caption()), "Clientes");

        elige(d.cmbAuto, QStringLiteral("Manual"));
        EXPECT_FALSE(d.cDtoManual->isHidden());
        EXPECT_FALSE(d.bNum->isHidden());
        EXPECT_EQ(t(d.DescuentoActivo->caption()), "Manual");
        // Typing sets the percentage: a comma decimal, and a text that is no number is 0.
        d.cDtoManual->setText(QStringLiteral("0,1"));
        EXPECT_EQ(d.porcentaje(), test::eur("0,10"));
        d.cDtoManual->setText(QStringLiteral("x"));
        EXPECT_EQ(d.porcentaje(), test::eur("0"));
        // A click on the dialog's own discount box opens the keypad on the manual entry.
        teclas.push_back(QStringLiteral("2,5"));
        QTest::mouseClick(d.cDto, Qt::LeftButton);
        EXPECT_EQ(t(d.cDtoManual->text()), "2,5");
        EXPECT_EQ(d.porcentaje(), test::eur("2,5"));
        EXPECT_TRUE(test::guardaEnPantalla(d, QStringLiteral("frmDescuentos")));

        // A text typed equal to a description chooses it, without naming it.
        d.cmbAuto->setEditText(QStringLiteral("Cliente/20"));
        EXPECT_TRUE(d.cDtoManual->isHidden());
        EXPECT_EQ(t(d.txtCodDto->text()), "5");
        EXPECT_EQ(t(d.DescuentoActivo->caption()), "Manual");
        // A text that matches no description leaves the previous choice, code 5, in force.
        d.cmbAuto->setEditText(QStringLiteral("Nada"));
        EXPECT_EQ(t(d.txtCodDto->text()), "5");
        // Null flags read as a plain fixed discount.
        elige(d.cmbAuto, QStringLiteral("Sin marcas"));
        EXPECT_TRUE(d.cDtoManual->isHidden());
        EXPECT_EQ(t(d.txtCodDto->text()), "9");
        EXPECT_EQ(d.porcentaje(), test::eur("8"));

        // The articles kept out of the discount open over it.
        d.Command1->press();
        EXPECT_EQ(t(avisos), "frmSelecDto");
        // Closes the dialog from inside the callback, so the handler finds it no longer visible
        // and does not press accept.
        d.bCancelar->press();
    };
    frmDescuentos d;
    d.setWindowTitle(QStringLiteral("Opciones de Descuento (%)"));
    d.frm = &m;
    d.oControl1 = m.cNDto;
    Modal::run(d);
    // The box was empty at the start and stays so: cancelling drops the 8 % that was current.
    EXPECT_EQ(t(m.cNDto->text()), "");
}

TEST_P(Descuentos, NoSegmentsIsToldAndAcceptingClearsTheTable)
{
    // Leaves the discounts in place but no segment to reach them by, so both lists must be empty.
    sql(QStringLiteral("DELETE FROM SegmentoVentaDtos;"));
    charging::frmCob2 v;
    v.contexto.departamento = 1;
    v.contexto.mesa = QStringLiteral("10");
    alAbrir = [&](frmDescuentos &d) {
        EXPECT_EQ(d.CmbSegmentos->count(), 0);
        EXPECT_EQ(d.cmbAuto->count(), 0);
    };
    frmDescuentos d;
    d.frm = &v;
    d.oControl1 = v.cDto;
    Modal::run(d);
    EXPECT_EQ(t(avisos), "Error: No existen registro en la tabla de Autorizados...");
    // Accepting without any segment acts like accepting the unassigned one: the box becomes 0 and
    // the lines of the table are cleared.
    EXPECT_EQ(t(v.cDto->caption()), "0");
    EXPECT_EQ(columnas(), "0|0|0|0 0|0|0|0");
}

TEST_P(Descuentos, AFailedReadIsToldByName)
{
    // The catalogue lost its discounts table: the segment's list cannot be read.
    dropStatisticsViews();
    sql(QStringLiteral("DROP TABLE Descuentos;"));
    charging::frmCob2 v;
    v.contexto.departamento = 1;
    v.contexto.mesa = QStringLiteral("10");
    frmDescuentos d;
    d.frm = &v;
    d.oControl1 = v.cDto;
    Modal::run(d);
    // There are no steps here, so the two messages come from merely opening the dialog and
    // accepting it.
    ASSERT_EQ(avisos.size(), 2) << t(avisos);
    // Only the beginning of the message is compared; what follows the last colon is left open.
    for (const QString &a : avisos)
        EXPECT_TRUE(a.startsWith(
            QStringLiteral("Descuentos en Ticket: No se pudo leer los descuentos del segmento: ")))
            << t(a);
    // Nothing was read at acceptance: the lines keep their discount.
    EXPECT_EQ(columnas(), "10|5|2|3 10|5|2|3");
}

// Through the real charging dialog: its discount box opens the dialog by name.
TEST_P(Descuentos, TheChargingDialogTakesTheDiscountAndTheUnassignedSegmentTakesItAway)
{
    // The payment forms belong to department 1 and the waiter has code 1, matching the context
    // given to the charging dialog below.
    sql(QStringLiteral("INSERT INTO Formas_Pago (IdDepartamento, IdCodFormaPago, Descripcion, "
                       "Tipo) VALUES (1, 1, 'Efectivo', 0), (1, 2, 'Tarjeta', 1);"
                       "INSERT INTO Personal (IdCodPersonal, Nombre) VALUES (1, 'Ana');"));
    // Gives these options fixed values, so the outcome does not depend on what Param held before;
    // TearDown restores them.
    for (QString *p : { &Param.lVisorPantalla, &Param.lTarjetaAbonado, &Param.lDonativo,
             &Param.lVornisk, &Param.lTarjeta, &Param.lTarjetaHab, &Param.lTarjetaSalto,
             &Param.lFormatoImpHestrava, &Param.lTavon, &Param.lImpDpto2, &Param.lLimiteCredito })
        *p = QStringLiteral("0");
    Param.lActivadoOfertasPromocion = 0;
    Param.lActivadaConexionPMSCloud = 0;
    Param.lPideOpcionesDto = QStringLiteral("1");
    // The charge reads a percentage and a club amount from the lines: none here.
    sql(QStringLiteral("UPDATE TiraAbierta SET Dto = 0, DtoClub = 0;"));
    // Declared outside the lambda so that it outlives the charging dialog, which keeps a pointer
    // to it.
    QLineEdit teclado;
    const auto abre = [&] {
        charging::frmCob2 v;
        v.contexto.departamento = 1;
        v.contexto.mesa = QStringLiteral("10");
        v.contexto.camarero = 1;
        v.contexto.comensales = 2;
        v.contexto.turno = QStringLiteral("1");
        v.contexto.totalVenta = test::eur("55,00");
        v.tecladoVentas = &teclado;
        Modal::run(v);
    };
    // Called by the handler while Modal::run(v) is in progress, so the discount dialog opens on
    // top of a running charging dialog.
    cobro = [&](charging::frmCob2 &v) {
        // Steps and callback are set before the click, because the discount dialog has already
        // been answered when mouseClick returns.
        pasos = QStringList { "segmento:Clientes", "descuento:Cliente/20" };
        alAbrir = [](frmDescuentos &d) { EXPECT_EQ(t(d.cDto->text()), "0"); };
        QTest::mouseClick(v.cDto, Qt::LeftButton);
        EXPECT_EQ(t(v.cDto->caption()), "15");
        EXPECT_EQ(v.desglose.dto, test::eur("15"));
        EXPECT_EQ(v.desglose.TipoDtoPersonal, 5);
        EXPECT_EQ(t(v.desglose.TipoCodSegmento), "1");
        EXPECT_EQ(t(v.txtZoom->caption()), "Cliente/20");
        // Accepting a discount reaches the charging dialog but not the lines, which keep the
        // values they had before.
        EXPECT_EQ(columnas(), "0|0|2|3 0|0|2|3");

        // Again, on the unassigned segment: the table's lines lose their discount.
        pasos.clear();
        // The discount dialog takes its starting value from the caller's box, which now holds the
        // 15 from the first round.
        alAbrir = [](frmDescuentos &d) { EXPECT_EQ(t(d.cDto->text()), "15"); };
        QTest::mouseClick(v.cDto, Qt::LeftButton);
        EXPECT_EQ(t(v.cDto->caption()), "0");
        EXPECT_EQ(columnas(), "0|0|0|0 0|0|0|0");
    };
    // One opening covers both rounds, since `cobro` clicks the discount box twice before the
    // charging dialog is rejected.
    abre();
    EXPECT_TRUE(avisos.isEmpty()) << t(avisos);
}

KUZ_INSTANTIATE_DB_TEST(Descuentos);

} // namespace
