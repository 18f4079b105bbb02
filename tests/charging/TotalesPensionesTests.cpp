// The shift totals of the board-service register: the day's contracted services read from the
// hotel's planning table, and what the shift's rows served against them, alone and in the window.
#include "charging/TotalesPensiones.h"
#include "charging/VentanaSalas.h"
#include "charging/frmDesa.h"

#include "platform/core/Clock.h"
#include "platform/core/Paths.h"
#include "platform/forms/Modal.h"
#include "support/DbFixture.h"
#include "support/Dialogos.h"
#include "support/FicheroHabitaciones.h"
#include "support/Pantallazo.h"
#include "support/Textos.h"
#include "terminal/Globals.h"
#include "terminal/TerminalParams.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <vector>

namespace totales_pensiones_tests {

using namespace kuz;
using namespace kuz::terminal;
using namespace kuz::charging;
using namespace kuz::platform;
using kuz::test::t;

using test::DiaPlanning;
using test::EscribePlanning;

const QDate kBisiesto(2028, 2, 29);

DiaPlanning dia(const QDate &fecha, QVariant s1, QVariant s2, QVariant s3, QVariant s4)
{
    return DiaPlanning { fecha, { s1, s2, s3, s4 } };
}

std::string cifras(const ContratadosDia &c)
{
    return QStringLiteral("%1 %2 %3").arg(c.desayunos).arg(c.almuerzos).arg(c.cenas).toStdString();
}

// Only the day's first row counts, its figures to the nearest whole number (halves to even).
TEST(PlanningDelDia, TakesTheDaysFirstRowRoundedHalfToEven)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString carpeta = dir.path() + u'/';
    const QDate ayer = kBisiesto.addDays(-1), manana = kBisiesto.addDays(1);
    struct Caso
    {
        const char *nombre;
        std::vector<DiaPlanning> dias;
        bool serv4;
        const char *esperado;
    };
    const Caso casos[] = {
        { "the day among others",
            { dia(ayer, 1, 2, 3, 4), dia(kBisiesto, 40, 25, 30, 42), dia(manana, 5, 6, 7, 8) },
            false, "40 25 30" },
        { "SERV4 for the breakfasts", { dia(kBisiesto, 40, 25, 30, 42) }, true, "42 25 30" },
        { "the first of two rows", { dia(kBisiesto, 40, 25, 30, 42), dia(kBisiesto, 9, 9, 9, 9) },
            false, "40 25 30" },
        { "a deleted row is no row",
            { DiaPlanning { kBisiesto, { 9, 9, 9, 9 }, true }, dia(kBisiesto, 40, 25, 30, 42) },
            false, "40 25 30" },
        { "halves go to the even number", { dia(kBisiesto, 40.5, 41.5, 2.5, 0) }, false,
            "40 42 2" },
        { "beyond the half", { dia(kBisiesto, 40.6, 24.4, 0.5, 0) }, false, "41 24 0" },
        { "a blank figure is none", { dia(kBisiesto, QVariant(), 25, QVariant(), 0) }, false,
            "0 25 0" },
        { "no row for the day", { dia(ayer, 1, 2, 3, 4), dia(manana, 5, 6, 7, 8) }, false,
            "0 0 0" },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        EscribePlanning(carpeta + QStringLiteral("PLANNING.DBF"), c.dias);
        const auto r = LeePlanning(carpeta, kBisiesto, c.serv4);
        ASSERT_TRUE(r.ok()) << t(r.error());
        EXPECT_EQ(cifras(r.value()), c.esperado);
    }
}

TEST(PlanningDelDia, SaysWhyAPlanningCannotBeRead)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString carpeta = dir.path() + u'/';
    const QString ruta = carpeta + QStringLiteral("Planning.dbf");
    const auto falla = [&](const QString &donde, bool serv4) {
        const auto r = LeePlanning(donde, kBisiesto, serv4);
        EXPECT_FALSE(r.ok());
        return r.ok() ? std::string("leído") : t(r.error());
    };
    EXPECT_EQ(falla(QString(), false), "no hay carpeta de datos del hotel (cFrontInput)");
    EXPECT_EQ(falla(carpeta + QStringLiteral("NOHAY/"), false),
        t(QStringLiteral("no se encuentra la carpeta ") + carpeta + QStringLiteral("NOHAY/")));
    EXPECT_EQ(falla(carpeta, false), t(QStringLiteral("No se encuentra el fichero ") + ruta));
    // A table without SERV4 reads until SERV4 is the one asked for.
    EscribePlanning(ruta, { dia(kBisiesto, 40, 25, 30, 42) }, QStringLiteral("SERV4"));
    EXPECT_EQ(cifras(LeePlanning(carpeta, kBisiesto, false).value()), "40 25 30");
    EXPECT_EQ(falla(carpeta, true), "falta el campo SERV4 en Planning");
    EscribePlanning(ruta, { dia(kBisiesto, 40, 25, 30, 42) }, QStringLiteral("SERV2"));
    EXPECT_EQ(falla(carpeta, false), "falta el campo SERV2 en Planning");
}

// The register of a leap day: department 1's breakfasts of the concepts C1 and C2.
class TotalesTurno : public test::DbTest
{
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        sql(QStringLiteral(
            "INSERT INTO Departamentos (IdDepartamento, Descripcion) VALUES (1, 'Restaurante'), "
            "(2, 'Terraza');"
            "INSERT INTO ConceptosDesayunos (Turno, Concepto1, ServiciosConcepto1, Concepto2, "
            "ServiciosConcepto2, DetalleConcepto1, DetalleConcepto2) VALUES "
            "('Mañana', 'C1', 1, 'C2', 1, 'C1', 'C2'), ('Tarde', 'C1', 1, NULL, NULL, NULL, "
            "NULL);"));
    }

    // A room's row of the register.
    void fila(const QDate &fecha, int dpto, const char *turno, const char *hab, int cargos,
        int extras, const QVariant &concepto)
    {
        const auto r = db().exec(
            QStringLiteral("INSERT INTO Desayunos (Fecha, Departamento, Turno, Hab, "
                           "CargosServidos, Extras, Concepto) VALUES (?, ?, ?, ?, ?, ?, ?)"),
            { fecha, dpto, QString::fromUtf8(turno), QString::fromLatin1(hab), cargos, extras,
                concepto });
        ASSERT_TRUE(r.ok()) << t(r.error());
    }

    // "C1 C2 C3 | served pending extras"
    std::string totales(const QDate &fecha, const QString &dpto, const char *turno, int contratados)
    {
        const auto r
            = ActualizaTotalesTurno(db(), fecha, dpto, QString::fromUtf8(turno), contratados);
        if (!r.ok())
            return t(r.error());
        const auto &v = r.value();
        return QStringLiteral("%1 %2 %3 | %4 %5 %6")
            .arg(v.porConcepto[0])
            .arg(v.porConcepto[1])
            .arg(v.porConcepto[2])
            .arg(v.servidos)
            .arg(v.pendientes)
            .arg(v.noContratados)
            .toStdString();
    }
};

// Rows of another day, department or shift do not count; a row of no display concept counts
// only in the shift's sums.
TEST_P(TotalesTurno, AddsTheShiftsRowsByDisplayConcept)
{
    const QString uno = QStringLiteral("1");
    fila(kBisiesto, 1, "Mañana", "101", 3, 1, QStringLiteral("C1"));
    fila(kBisiesto, 1, "Mañana", "102", 2, 0, QStringLiteral("C2"));
    EXPECT_EQ(totales(kBisiesto, uno, "Mañana", 40), "3 2 0 | 4 36 1");

    fila(kBisiesto.addDays(-1), 1, "Mañana", "101", 7, 7, QStringLiteral("C1"));
    fila(kBisiesto.addDays(1), 1, "Mañana", "101", 7, 7, QStringLiteral("C1"));
    fila(kBisiesto, 2, "Mañana", "201", 7, 7, QStringLiteral("C1"));
    fila(kBisiesto, 1, "Tarde", "103", 7, 7, QStringLiteral("C1"));
    EXPECT_EQ(totales(kBisiesto, uno, "Mañana", 40), "3 2 0 | 4 36 1");

    // Several board codes joined, and a row written with no concept.
    fila(kBisiesto, 1, "Mañana", "104", 4, 2, QStringLiteral("C1, C2"));
    fila(kBisiesto, 1, "Mañana", "105", 1, 0, QVariant());
    EXPECT_EQ(totales(kBisiesto, uno, "Mañana", 40), "3 2 0 | 7 33 3");
    // More served than contracted: the pending figure goes negative.
    EXPECT_EQ(totales(kBisiesto, uno, "Mañana", 5), "3 2 0 | 7 -2 3");
    // A correction below zero is summed as it stands.
    fila(kBisiesto, 1, "Mañana", "106", -1, 0, QStringLiteral("C2"));
    EXPECT_EQ(totales(kBisiesto, uno, "Mañana", 40), "3 1 0 | 6 34 3");

    // The shift of another department, and one whose code is no number.
    EXPECT_EQ(totales(kBisiesto, QStringLiteral("2"), "Mañana", 10), "7 0 0 | 0 10 7");
    EXPECT_EQ(totales(kBisiesto, QStringLiteral("x"), "Mañana", 10), "0 0 0 | 0 10 0");
}

// With no concepts row every display concept is empty, so only an empty Concepto matches one.
TEST_P(TotalesTurno, WithoutConceptsEveryRowCountsInTheSumsOnly)
{
    sql(QStringLiteral("DELETE FROM ConceptosDesayunos;"));
    fila(kBisiesto, 1, "Mañana", "101", 3, 1, QStringLiteral("C1"));
    EXPECT_EQ(totales(kBisiesto, QStringLiteral("1"), "Mañana", 40), "0 0 0 | 2 38 1");
    const auto d = DetallesConceptos(db());
    ASSERT_TRUE(d.ok());
    EXPECT_EQ(t(QStringList(d.value().begin(), d.value().end())), "||");
}

KUZ_INSTANTIATE_DB_TEST(TotalesTurno);

// The window over the hotel's planning at C:\HOTEL\ (cFrontInput C:\HOTEL\LOBHABIT.DBF) on the
// last second of a leap day in Madrid, and the next day's first.
class VentanaTotales : public TotalesTurno
{
protected:
    void SetUp() override
    {
        TotalesTurno::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        m_param = Param;
        ASSERT_TRUE(m_dir.isValid());
        hotel = m_dir.path() + QStringLiteral("/HOTEL/");
        QDir().mkpath(hotel);
        Paths::setDriveRoot(u'C', m_dir.path() + u'/');
        cFrontInput = QStringLiteral("C:\\HOTEL\\LOBHABIT.DBF");
        Clock::set(QDateTime(kBisiesto, QTime(23, 59, 59)));
        EscribePlanning(hotel + QStringLiteral("PLANNING.DBF"),
            { dia(kBisiesto.addDays(-1), 1, 2, 3, 4), dia(kBisiesto, 40, 25, 30, 42),
                dia(kBisiesto.addDays(1), 12, 13, 14, 15) });
        test::respondeDialogos(dialogos, respuestas);
    }
    void TearDown() override
    {
        Modal::script({});
        Clock::reset();
        cFrontInput.clear();
        Paths::clearDriveRoots();
        Param = m_param;
        TotalesTurno::TearDown();
    }

    static std::unique_ptr<frmDesa> abre(const QString &turno)
    {
        return test::abreVentanaSalas(turno);
    }

    // "Contratados Servidos Pendientes NoContratados | detail 1 2 3"
    static std::string turno(const frmDesa &f)
    {
        return QStringLiteral("%1 %2 %3 %4 | %5 %6 %7")
            .arg(f.txtTotalServicios->caption(), f.txtTotalServidos->caption(),
                f.txtTotalPendientes->caption(), f.txtNoContratados->caption(),
                f.TotalContratado(1)->caption(), f.TotalContratado(2)->caption(),
                f.TotalContratado(3)->caption())
            .toStdString();
    }

    QString hotel;
    QStringList dialogos;
    QList<bool> respuestas;

private:
    TerminalParams m_param;
    QTemporaryDir m_dir;
};

TEST_P(VentanaTotales, EachShiftShowsTheDaysContractedServices)
{
    struct Caso
    {
        const char *turno;
        const char *serv4;
        const char *contratados;
        const char *concepto;
    };
    const Caso casos[] = {
        { "Mañana", "0", "40", "Desayunos" },
        { "Mañana", "1", "42", "Desayunos" },
        { "Tarde", "0", "25", "Almuerzos" },
        { "Noche", "0", "30", "Cenas" },
        { "Noche", "1", "30", "Cenas" },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(std::string(c.turno) + " " + c.serv4);
        Param.lCogeServ4Planning = QString::fromLatin1(c.serv4);
        auto f = abre(QString::fromUtf8(c.turno));
        EXPECT_EQ(t(f->txtTotalServicios->caption()), c.contratados);
        EXPECT_EQ(t(f->txtConcepto->caption()), c.concepto);
    }
    // A change of shift brings that shift's contracted figure.
    Param.lCogeServ4Planning = QStringLiteral("0");
    auto f = abre(QStringLiteral("Mañana"));
    f->txtTurno->setCaption(QStringLiteral("Tarde"));
    EXPECT_EQ(t(f->txtTotalServicios->caption()), "25");
    f->txtTurno->setCaption(QStringLiteral("Noche"));
    EXPECT_EQ(t(f->txtTotalServicios->caption()), "30");
    EXPECT_EQ(t(dialogos), "");
}

// The shift's figures at opening, after a contracted figure typed on the keypad and after a
// charge; a second later it is the next day, with its own planning and rows.
TEST_P(VentanaTotales, TotalsFollowTheShiftsRowsAndTheContractedFigure)
{
    fila(kBisiesto, 1, "Mañana", "101", 3, 1, QStringLiteral("C1"));
    fila(kBisiesto, 1, "Mañana", "102", 2, 0, QStringLiteral("C2"));
    fila(kBisiesto.addDays(1), 1, "Mañana", "101", 1, 0, QStringLiteral("C2"));
    auto f = abre(QStringLiteral("Mañana"));
    EXPECT_EQ(t(f->lContratado(1)->caption()), "C1");
    EXPECT_EQ(t(f->lContratado(2)->caption()), "C2");
    EXPECT_EQ(turno(*f), "40 4 36 1 | 3 2 0");

    QStringList tecleos { QStringLiteral("50") };
    Modal::script([&](QDialog &d) {
        if (!test::tecleaSiEsTeclado(d, tecleos))
            d.reject();
    });
    QTest::mouseClick(f->txtTotalServicios, Qt::LeftButton);
    EXPECT_TRUE(tecleos.isEmpty());
    EXPECT_EQ(turno(*f), "50 4 46 1 | 3 2 0");

    // A charge of room 215, whose board is C1 (two persons, nothing served yet).
    PonConsultaPensionHabitacion(
        [](const QString &hab, const std::array<QString, 10> &) -> std::optional<PensionSala> {
            if (hab.trimmed() != u"215")
                return std::nullopt;
            return PensionSala { QStringLiteral("Lucía Ortega Prats"), QStringLiteral("R-88"),
                QStringLiteral("C1"), QStringLiteral("Doble"), 2 };
        });
    f->cHabitación->setText(QStringLiteral("215"));
    f->bAceptar->press();
    PonConsultaPensionHabitacion(
        [](const QString &, const std::array<QString, 10> &) { return std::nullopt; });
    EXPECT_EQ(turno(*f), "50 6 44 1 | 5 2 0");
    EXPECT_TRUE(test::guardaEnPantalla(*f, QStringLiteral("frmDesa-totales")));
    // Another department's shift, against the same contracted figure.
    fila(kBisiesto, 2, "Mañana", "201", 2, 1, QStringLiteral("C2"));
    f->cCodDpto->setCaption(QStringLiteral("2"));
    EXPECT_EQ(turno(*f), "50 1 49 1 | 0 2 0");

    Clock::advance(2000);
    auto siguiente = abre(QStringLiteral("Mañana"));
    EXPECT_EQ(turno(*siguiente), "12 1 11 0 | 0 1 0");
}

// A planning that cannot be read is told, and the day counts no contracted services; a site
// with no front-office folder says nothing.
TEST_P(VentanaTotales, AnUnreadablePlanningIsToldAndCountsNone)
{
    struct Caso
    {
        const char *nombre;
        std::function<void()> prepara;
        const char *aviso;
    };
    const QString ruta = hotel + QStringLiteral("PLANNING.DBF");
    const Caso casos[] = {
        { "no file",
            [&] {
                for (const QString &f : QDir(hotel).entryList(QDir::Files))
                    QFile::remove(hotel + f);
            },
            "Error Consultando Planning: No se pudo leer la planificación del hotel: No se "
            "encuentra el fichero %1Planning.dbf. Los contratados del día quedan a 0." },
        { "no SERV3",
            [&] {
                EscribePlanning(ruta, { dia(kBisiesto, 40, 25, 30, 42) }, QStringLiteral("SERV3"));
            },
            "Error Consultando Planning: No se pudo leer la planificación del hotel: falta el "
            "campo SERV3 en Planning. Los contratados del día quedan a 0." },
        { "no folder", [&] { cFrontInput = QStringLiteral("C:\\OTRO\\LOBHABIT.DBF"); },
            "Error Consultando Planning: No se pudo leer la planificación del hotel: no se "
            "encuentra la carpeta C:\\OTRO\\. Los contratados del día quedan a 0." },
        { "no front office", [&] { cFrontInput.clear(); }, "" },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        c.prepara();
        dialogos.clear();
        auto f = abre(QStringLiteral("Mañana"));
        EXPECT_EQ(t(dialogos), t(QString::fromUtf8(c.aviso).replace(QStringLiteral("%1"), hotel)));
        EXPECT_EQ(turno(*f), "0 0 0 0 | 0 0 0");
        EXPECT_TRUE(f->isLoaded());
    }
}

KUZ_INSTANTIATE_DB_TEST(VentanaTotales);

} // namespace totales_pensiones_tests
