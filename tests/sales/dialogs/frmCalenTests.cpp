// The service date and time of a line just booked.
#include "sales/dialogs/frmCalen.h"

#include "dialogs/Avisos.h"
#include "platform/core/Clock.h"
#include "platform/forms/Modal.h"
#include "support/DbFixture.h"
#include "support/Dialogos.h"
#include "support/Pantallazo.h"

#include <QCoreApplication>
#include <QFocusEvent>
#include <QSqlRecord>
#include <QToolButton>

#include <functional>

#include <gtest/gtest.h>

using namespace kuz;
using namespace kuz::platform;

namespace {

// One line on table 7, opened a quarter past midnight on the night the clocks go forward.
class ServiceDate : public test::DbTest
{
protected:
    // A failed assertion in here ends SetUp and googletest then skips the test body, so no test
    // runs with `linea` still 0.
    void SetUp() override
    {
        DbTest::SetUp();
        // The half minute matters: a stored 00:05:00 can then be told from the clock's own
        // 00:05:30. The unpadded "0" and "5" the tests expect in the fields also come from this
        // time.
        Clock::set(QDateTime(QDate(2026, 3, 29), QTime(0, 5, 30)));
        // No service date or time is given, so servicio() reads "Null|Null" until an accept writes
        // them.
        sql(QStringLiteral("INSERT INTO TiraAbierta (Departamento, Mesa, Secuencia, Codigo) "
                           "VALUES (1, '7', 1, 4)"));
        // The ID is not set by the insert, so it is read back. ok() is tested first because
        // has_value() looks inside the result.
        auto id = db().first(QStringLiteral("SELECT ID FROM TiraAbierta WHERE Mesa = '7'"));
        ASSERT_TRUE(id.ok() && id->has_value());
        linea = id->value().value(0).toLongLong();
    }

    void TearDown() override
    {
        // Repeats the reset at the end of abre(), for a test that leaves before reaching it.
        Modal::script({});
        Clock::reset();
        DbTest::TearDown();
    }

    // Opens the dialog for `id` with `accion` as the user; the notices are recorded.
    void abre(qint64 id, const std::function<void(sales::frmCalen &)> &accion)
    {
        sales::frmCalen d;
        d.nIdLinea = id;
        // The script holds references to `d` and `accion`, both gone once abre() returns, which is
        // why it is emptied again after the run. It also answers the dialogs opened while `accion`
        // is running: a notice raised by an accept enters here a second time, is recorded and
        // closed, and control goes back into `accion`.
        Modal::script([&](QDialog &x) {
            // Told apart by address, so whatever is not the dialog under test counts as a notice.
            if (&x == &d) {
                accion(d);
                // Read before the hide below, which would turn it false in every case.
                abiertoAlFinal = d.isVisible();
                if (d.isVisible())
                    d.hide();
                return;
            }
            // Appended and not cleared by abre(), so a test that opens the dialog several times
            // sees the notices of all its runs unless it clears the list itself.
            avisos << test::textoDialogo(x);
            x.accept();
        });
        Modal::run(d);
        Modal::script({});
    }

    // The line's service date and time, "Null|Null" without them.
    QString servicio()
    {
        auto r = db().first(
            QStringLiteral("SELECT FechaServicio, HoraServicio FROM TiraAbierta WHERE Mesa = '7'"));
        if (!r.ok() || !r->has_value())
            return QStringLiteral("sin línea");
        const QSqlRecord &f = r->value();
        // Both must be null. With one column written and the other not, the null one formats as
        // empty text, for example "|00:05:00", so a half-written line fails the comparison.
        if (f.value(0).isNull() && f.value(1).isNull())
            return QStringLiteral("Null|Null");
        return f.value(0).toDate().toString(Qt::ISODate) + u'|'
            + f.value(1).toTime().toString(QStringLiteral("HH:mm:ss"));
    }

    // Delivers the focus event straight to the field and returns once it is handled, so the result
    // does not hang on the window being active on the desktop.
    static void foco(QWidget *campo)
    {
        QFocusEvent e(QEvent::FocusIn, Qt::MouseFocusReason);
        QCoreApplication::sendEvent(campo, &e);
    }

    qint64 linea = 0;
    QStringList avisos;
    bool abiertoAlFinal = false;
};

// Accepted at once: today and the current hour and minute, the seconds dropped.
TEST_P(ServiceDate, OpensOnNowAndAcceptingStoresIt)
{
    QStringList campos;
    abre(linea, [&](sales::frmCalen &d) {
        // Read before the accept and compared after the dialog has closed.
        campos << d.windowTitle() << d.cFechaServicio->text() << d.nHora->text()
               << d.nMinutos->text();
        EXPECT_EQ(d.Calendar1->selectedDate(), QDate(2026, 3, 29));
        EXPECT_EQ(d.campoSpin(), d.nHora);
        EXPECT_TRUE(test::guardaEnPantalla(d, QStringLiteral("frmCalen-abierto")));
        d.bAceptar->press();
    });
    EXPECT_EQ(campos.join(u'|').toStdString(), "Hora y Fecha del Servicio|29/03/2026|0|5");
    EXPECT_FALSE(abiertoAlFinal);
    EXPECT_TRUE(avisos.isEmpty());
    EXPECT_EQ(servicio().toStdString(), "2026-03-29|00:05:00");
}

// The spin button steps the field that last had the focus, the hour until the minutes get it,
// and never out of 0..23 or 0..59.
TEST_P(ServiceDate, TheSpinButtonStepsTheFieldLastFocusedWithinItsRange)
{
    struct Caso
    {
        const char *nombre;
        const char *hora, *minutos;
        const char *pasos; // h, m: focus on the hour, the minutes; +, -: the spin's halves
        const char *queda; // hour:minutes
    };
    // Each case gets a new dialog, so the hour is the field stepped until an "m". Traced, "m++-h-"
    // from 10:30 takes the minutes to 31, 32 and back to 31, then the hour to 9, giving "9:31".
    // "09" and "08" count as decimal 9 and 8, so "+m+" gives "10:9".
    const Caso casos[] = {
        { "tras medianoche sube la hora", "0", "5", "+", "1:5" },
        { "hora 0 no baja", "0", "5", "-", "0:5" },
        { "hora 23 no sube", "23", "5", "++", "23:5" },
        { "hora 22 sube a 23 y para", "22", "5", "+++", "23:5" },
        { "minutos 59 no suben", "10", "59", "m+", "10:59" },
        { "minutos 0 no bajan", "10", "0", "m-", "10:0" },
        { "minutos hasta que la hora vuelve a tener el foco", "10", "30", "m++-h-", "9:31" },
        { "sin ceros a la izquierda", "09", "08", "+m+", "10:9" },
        { "un campo que no es número queda", "ab", "30", "+", "ab:30" },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        QString queda;
        abre(linea, [&](sales::frmCalen &d) {
            // Setting the text does not move the focus, so the case's own steps decide which field
            // the spin changes.
            d.nHora->setText(QString::fromUtf8(c.hora));
            d.nMinutos->setText(QString::fromUtf8(c.minutos));
            for (const char *p = c.pasos; *p; ++p) {
                switch (*p) {
                case 'h':
                    foco(d.nHora);
                    break;
                case 'm':
                    foco(d.nMinutos);
                    break;
                case '+':
                    d.SpinButton1->arriba->click();
                    break;
                case '-':
                    d.SpinButton1->abajo->click();
                    break;
                }
            }
            queda = d.nHora->text() + u':' + d.nMinutos->text();
            d.bCancelar->press();
        });
        EXPECT_EQ(queda.toStdString(), c.queda);
    }
    // One check after the loop is enough: every case cancels and nothing resets the columns in
    // between, so a write by any of them would still be there.
    EXPECT_EQ(servicio().toStdString(), "Null|Null");
}

// A day picked on the calendar goes into the date field; what is typed there is what is
// stored, in the day/month/year forms the terminal writes.
TEST_P(ServiceDate, TheDatePickedOrTypedIsStored)
{
    struct Caso
    {
        const char *nombre;
        std::function<void(sales::frmCalen &)> accion;
        // `campo` is the date field's text just before the accept, `guardado` the line afterwards
        // in the form servicio() returns.
        const char *campo, *guardado;
    };
    // Fields a case leaves alone keep the clock's values, hence the minute 5 in the first and
    // last. "5/4/26" reads day first, as 5 April 2026, and stays in the field as typed; the blanks
    // around " 23 " do no harm. 02:05 is skipped that night where clocks follow the European
    // change, yet it is stored unshifted.
    const Caso casos[] = {
        { "día bisiesto del calendario",
            [](sales::frmCalen &d) { d.Calendar1->setSelectedDate(QDate(2028, 2, 29)); },
            "29/02/2028", "2028-02-29|00:05:00" },
        { "año de dos cifras, horas tecleadas",
            [](sales::frmCalen &d) {
                d.cFechaServicio->setText(QStringLiteral("5/4/26"));
                d.nHora->setText(QStringLiteral(" 23 "));
                d.nMinutos->setText(QStringLiteral("59"));
            },
            "5/4/26", "2026-04-05|23:59:00" },
        { "la hora que no existe al adelantar los relojes",
            [](sales::frmCalen &d) { d.nHora->setText(QStringLiteral("2")); }, "29/03/2026",
            "2026-03-29|02:05:00" },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        // The previous case was accepted, so its values are removed before this one can be judged.
        sql(QStringLiteral("UPDATE TiraAbierta SET FechaServicio = NULL, HoraServicio = NULL"));
        QString campo;
        abre(linea, [&](sales::frmCalen &d) {
            c.accion(d);
            campo = d.cFechaServicio->text();
            d.bAceptar->press();
        });
        EXPECT_EQ(campo.toStdString(), c.campo);
        EXPECT_FALSE(abiertoAlFinal);
        EXPECT_TRUE(avisos.isEmpty()) << avisos.join(u'|').toStdString();
        EXPECT_EQ(servicio().toStdString(), c.guardado);
    }
}

// A field that is no date, hour or minute: a notice, the dialog stays with what was typed,
// nothing is written; mended, the same dialog accepts.
TEST_P(ServiceDate, AnInvalidFieldIsToldAndNothingIsWritten)
{
    struct Caso
    {
        const char *fecha, *hora, *minutos;
        // With nullptr the exact wording is not compared, just the number of notices and the title
        // they start with.
        const char *aviso;
    };
    const QString t = QStringLiteral("Hora y Fecha del Servicio: ");
    // One field is wrong in each row, so one notice is due. 2027 is no leap year, and the
    // year-first form is refused although it names a real day.
    const Caso casos[] = {
        { "31/02/2026", "10", "30",
            "La fecha del servicio «31/02/2026» no es válida: escríbela como día/mes/año o "
            "elígela en el calendario" },
        { "29/02/2027", "10", "30", nullptr },
        { "2026-03-05", "10", "30", nullptr },
        { "", "10", "30", nullptr },
        { "29/03/2026", "25", "30", "La hora del servicio «25» no es válida: debe ser de 0 a 23" },
        { "29/03/2026", "-1", "30", nullptr },
        { "29/03/2026", "", "30", nullptr },
        { "29/03/2026", "10", "60",
            "Los minutos del servicio «60» no son válidos: deben ser de 0 a 59" },
        { "29/03/2026", "10", "3,5", nullptr },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(std::string(c.fecha) + " " + c.hora + ":" + c.minutos);
        // Needed for the count of one below, since abre() adds to the list.
        avisos.clear();
        QString tras;
        abre(linea, [&](sales::frmCalen &d) {
            d.cFechaServicio->setText(QString::fromUtf8(c.fecha));
            d.nHora->setText(QString::fromUtf8(c.hora));
            d.nMinutos->setText(QString::fromUtf8(c.minutos));
            d.bAceptar->press();
            tras = d.cFechaServicio->text() + u' ' + d.nHora->text() + u':' + d.nMinutos->text();
            EXPECT_TRUE(d.isVisible());
            // Looked up while the dialog is still open, between the refused accept and the mended
            // one; later the two could not be told apart.
            EXPECT_EQ(servicio().toStdString(), "Null|Null");
            // No case uses 30 March, so the date found at the end can come from the mended input
            // alone.
            d.cFechaServicio->setText(QStringLiteral("30/03/2026"));
            d.nHora->setText(QStringLiteral("10"));
            d.nMinutos->setText(QStringLiteral("30"));
            d.bAceptar->press();
        });
        // Fatal, because the lines below index the first notice. Exactly one also means that the
        // second accept raised none.
        ASSERT_EQ(avisos.size(), 1);
        EXPECT_TRUE(avisos[0].startsWith(t)) << avisos[0].toStdString();
        if (c.aviso) {
            EXPECT_EQ(avisos[0].toStdString(), (t + QString::fromUtf8(c.aviso)).toStdString());
        }
        EXPECT_EQ(tras.toStdString(), std::string(c.fecha) + " " + c.hora + ":" + c.minutos);
        EXPECT_FALSE(abiertoAlFinal);
        EXPECT_EQ(servicio().toStdString(), "2026-03-30|10:30:00");
        // Back to nulls, which the check inside the next case relies on.
        sql(QStringLiteral("UPDATE TiraAbierta SET FechaServicio = NULL, HoraServicio = NULL"));
    }
}

// Closed without accepting, the line keeps no service date; a line gone meanwhile is told.
TEST_P(ServiceDate, ClosingWritesNothingAndALineGoneIsTold)
{
    abre(linea, [](sales::frmCalen &d) {
        d.nHora->setText(QStringLiteral("11"));
        d.close();
    });
    EXPECT_FALSE(abiertoAlFinal);
    EXPECT_EQ(servicio().toStdString(), "Null|Null");

    // The table holds a single line, so this ID matches none. Unlike a refused field, the missing
    // line closes the dialog after the notice, as there is nothing left to mend.
    abre(linea + 1000, [](sales::frmCalen &d) { d.bAceptar->press(); });
    // The list was not cleared since the first opening, so this also shows that closing the dialog
    // raised no notice.
    EXPECT_EQ(avisos.join(u'|').toStdString(), "Hora y Fecha del Servicio: La línea ya no existe");
    EXPECT_FALSE(abiertoAlFinal);
    EXPECT_EQ(servicio().toStdString(), "Null|Null");
}

// TEST_P bodies run only once their suite is instantiated; without this line none of the tests
// above would.
KUZ_INSTANTIATE_DB_TEST(ServiceDate);

} // namespace
