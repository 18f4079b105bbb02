// One day of the demo site charged through the sales screen and the charging window, then closed
// as the closing window asks: the X of each department, the X over all of them and the waiters'
// Xs add up to each other and to what the paid tickets printed, and each department's Z records
// the day its X showed.
#include "charging/cierre/CierreMesaCobro.h"
#include "charging/frmCob2.h"
#include "closing/CierreXZ.h"
#include "closing/SitioCierre.h"
#include "hotel/EnlaceHotel.h"
#include "platform/core/Clock.h"
#include "platform/forms/Forms.h"
#include "platform/forms/Modal.h"
#include "sales/dialogs/frmAtrib.h"
#include "sales/fKUZ.h"
#include "support/Dialogos.h"
#include "support/EnlaceHotelFalso.h"
#include "support/Impresion.h"
#include "support/MesaVentas.h"
#include "support/PantallaVentas.h"
#include "support/Textos.h"
#include "terminal/Globals.h"
#include "terminal/TerminalParams.h"

#include <QCoreApplication>
#include <QDir>
#include <QRegularExpression>
#include <QSqlRecord>
#include <QTest>

#include <gtest/gtest.h>

#include <map>
#include <set>

namespace cuadre_dia_demo {

using namespace kuz;
using namespace kuz::terminal;
using namespace kuz::closing;
using platform::Clock;
using platform::Forms;
using platform::Importe;
using platform::Modal;
using test::t;

// A booked line: family, product, units, price, waiter.
struct Linea
{
    int categoria, codigo;
    int unidades;
    const char *importe;
    int camarero;
};

// One slot of the charging window: the department's method code, the amount, and for a room
// charge the room and guest.
struct Pago
{
    const char *forma;
    const char *importe;
    const char *habitacion = "";
    const char *nombre = "";
};

// A table of the day: where, what was booked (its table discount), and how it was paid;
// `opciones` books the entrecot with its two priced options through the options dialog.
struct Mesa
{
    int dpto;
    const char *mesa;
    std::vector<Linea> lineas;
    int dto;
    std::vector<Pago> pagos;
    QTime hora;
    bool opciones = false; // the entrecot and its options booked through the options dialog
    // Charged from a handheld, whose close keeps each line's waiter; the charging window gives
    // every line to the waiter who charges (waiter 2 here).
    bool handheld = false;
};

// The day: binary-unfriendly amounts, a ticket of two waiters, priced options, a table
// discount, cash + card, a room charge, an invitation and a bar ticket at 23:58.
const std::vector<Mesa> &dia()
{
    static const std::vector<Mesa> d {
        { 1, "10", { { 1, 101, 1, "0.10", 2 }, { 1, 102, 1, "0.20", 2 }, { 1, 104, 3, "3.47", 2 } },
            0, { { "1", "10.71" } }, QTime(13, 5) },
        { 1, "11", { { 2, 203, 2, "10.00", 2 }, { 1, 105, 1, "5.00", 3 } }, 0,
            { { "1", "15.00" }, { "2", "10.00" } }, QTime(13, 40), false, true },
        { 1, "21", {}, 0, { { "3", "26.20" } }, QTime(14, 10), true },
        { 1, "12", { { 1, 106, 1, "29.99", 2 } }, 10, { { "1", "26.99" } }, QTime(14, 30) },
        { 1, "14", { { 2, 202, 1, "10.00", 2 } }, 0, { { "4", "10.00", "101", "Garcia Lopez" } },
            QTime(21, 15) },
        { 1, "15", { { 4, 401, 2, "3.00", 2 } }, 0, { { "5", "6.00", "1", "Dirección" } },
            QTime(21, 45) },
        { 2, "1", { { 5, 503, 3, "3.47", 2 } }, 0, { { "1", "10.41" } }, QTime(18, 20) },
        { 2, "2", { { 6, 601, 2, "2.50", 2 } }, 0, { { "2", "5.00" } }, QTime(19, 0) },
        { 2, "3", { { 5, 501, 1, "0.10", 2 }, { 5, 502, 1, "0.20", 2 } }, 0, { { "1", "0.30" } },
            QTime(23, 58, 30) },
    };
    return d;
}

class CuadreDiaDemo : public test::SitioCierre
{
protected:
    void SetUp() override
    {
        SitioCierre::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        test::parametrosReserva();
        lPreguntaPosicionPlato = false;
        Param.lEnviaCocinaAlCobrar = 0;
        Param.lKuz2Pantallas = 0;
        Param.lVisorPantalla = QStringLiteral("0");
        Param.lActivadoSociedad = QStringLiteral("0");
        Param.lCierreXAcumuladoTodosDptos = 1;
        Param.lCierreZAcumuladoTodosDptos = 1;
        lEsAlbaran = false;
        hotel::InstalaEnlaceHotel(std::make_shared<test::EnlaceHotelFalso>());
        sql(QStringLiteral("DELETE FROM TiraAbierta; DELETE FROM Tira; DELETE FROM VentasDia"));
        v = Forms::get<sales::fKUZ>();
        v->setWindowState(Qt::WindowNoState);
        v->show();
        v->resize(1024, 768);
        v->btnNoImpresion->setValue(false);
        cMonedaDpto = QStringLiteral("EUR");
    }
    void TearDown() override
    {
        Modal::script({});
        Forms::unload<sales::frmAtrib>();
        Forms::unload<sales::fKUZ>();
        hotel::ReiniciaEnlaceHotel();
        lEsAlbaran = false;
        SitioCierre::TearDown();
    }

    void reserva(const Mesa &m)
    {
        int secuencia = 0;
        for (const Linea &l : m.lineas) {
            auto r = db().exec(
                QStringLiteral("INSERT INTO TiraAbierta (Departamento, Mesa, Secuencia, "
                               "Comensales, Categoria, Codigo, Unidades, Importe, Edo, N_Tiquet, "
                               "Albaran, Dto, DtoClub, NoAplicaDto, Camarero, Turno, Fecha, Hora) "
                               "VALUES (?, ?, ?, 2, ?, ?, ?, ?, 'Abierta', 0, 0, ?, 0, 0, ?, "
                               "'Noche', ?, ?)"),
                { m.dpto, QString::fromLatin1(m.mesa), ++secuencia, l.categoria, l.codigo,
                    l.unidades, QString::fromLatin1(l.importe), m.dto, l.camarero,
                    QDate(2026, 12, 18), m.hora.toString(QStringLiteral("HH:mm:ss")) });
            ASSERT_TRUE(r.ok()) << t(r.error());
        }
    }

    // The options dialog picks "Salsa pimienta" and "Con foie" under the entrecot's key.
    void reservaConOpciones()
    {
        Modal::script([this](QDialog &d) {
            auto *a = qobject_cast<sales::frmAtrib *>(&d);
            if (!a) {
                avisos << test::textoDialogo(d);
                d.reject();
                return;
            }
            a->show();
            QCoreApplication::processEvents();
            for (const char *o : { "Salsa pimienta", "Con foie" }) {
                bool tocada = false;
                for (int i = 0; i < a->lBoton.count() && !tocada; ++i) {
                    if (a->lBoton(i)->text() == QString::fromUtf8(o)) {
                        QTest::mouseClick(a->lBoton(i), Qt::LeftButton);
                        tocada = true;
                    }
                }
                EXPECT_TRUE(tocada) << o;
            }
            QTest::mouseClick(a->bAceptar2, Qt::LeftButton);
        });
        for (int p = 0; p < v->lBotonp.count(); ++p) {
            if (v->lBotonp(p)->text().isEmpty())
                continue;
            QTest::mousePress(v->lBotonp(p), Qt::LeftButton);
            for (int i = 0; i < v->lBoton.count(); ++i) {
                if (v->lBoton(i)->text() == QStringLiteral("Entrecot de ternera")) {
                    QTest::mousePress(v->lBoton(i), Qt::LeftButton);
                    return;
                }
            }
        }
        ADD_FAILURE() << "no entrecot key";
    }

    // The table charged from the sales screen: the charging window gets its slots typed and
    // accepted; every other dialog is noted and closed.
    void cobra(const Mesa &m)
    {
        Clock::set(QDateTime(QDate(2026, 12, 18), m.hora));
        if (m.handheld) {
            charging::PagosHandheld p;
            for (size_t i = 0; i < p.size(); ++i)
                p[i] = i < m.pagos.size()
                    ? std::array<QString, 4> { QString::fromLatin1(m.pagos[i].forma),
                          QString::fromLatin1(m.pagos[i].importe),
                          QString::fromUtf8(m.pagos[i].habitacion),
                          QString::fromUtf8(m.pagos[i].nombre) }
                    : std::array<QString, 4> { QStringLiteral("0"), QStringLiteral("0"), {}, {} };
            // The handheld sends the table's total with its slots.
            int comensales = 2;
            Importe total, dto;
            for (const Linea &l : m.lineas)
                total += Importe::fromText(QString::fromLatin1(l.importe)).value() * l.unidades;
            EXPECT_TRUE(charging::CierraMesaCobro(m.dpto, 2, QString::fromLatin1(m.mesa),
                comensales, total, dto, p, {},
                [this](const QString &a, const QString &t) { avisos << t + u'|' + a; }));
            return;
        }
        test::enMesaVentas(*v, QString::fromLatin1(m.mesa), m.dpto);
        if (m.opciones)
            reservaConOpciones();
        Modal::script([this, &m](QDialog &d) {
            if (auto *c = qobject_cast<charging::frmCob2 *>(&d)) {
                for (size_t i = 0; i < m.pagos.size(); ++i) {
                    auto &f = c->desglose.filas[i];
                    f.codigo = QString::fromLatin1(m.pagos[i].forma);
                    f.importe = Importe::fromText(QString::fromLatin1(m.pagos[i].importe)).value();
                    f.habitacion = QString::fromUtf8(m.pagos[i].habitacion);
                    f.nombre = QString::fromUtf8(m.pagos[i].nombre);
                    f.abierta = true;
                }
                totalesVentana << c->desglose.total.toString(2);
                c->bAceptar->press();
                return;
            }
            if (const QString texto = test::textoDialogo(d); !texto.contains(u"pie.txt"))
                avisos << QString::fromLatin1(m.mesa) + QStringLiteral(": ") + texto;
            d.reject();
        });
        v->cobraMesa();
        Modal::script({});
    }

    // Every job printed so far, printer by printer.
    std::map<QString, QList<QByteArray>> cola()
    {
        std::map<QString, QList<QByteArray>> out;
        for (const QString &imp : QDir(carpeta.path()).entryList(QDir::Dirs | QDir::NoDotAndDotDot))
            out[imp] = test::trabajosEnCola(carpeta.filePath(imp));
        return out;
    }

    // The report's "Total" column, row by row: its payment rows (under the first 9 letters of
    // the method, as printed), "Totales", "Comida", "Bebida" and "Otros".
    static std::map<QString, Importe> cifras(const QByteArray &job)
    {
        static const QRegularExpression fila(QStringLiteral(
            R"(^(.+?)\s+(-?[\d.]+,\d\d)\s+(-?[\d.]+,\d\d)\s+(-?[\d.]+,\d\d)\s+(-?[\d.]+,\d\d)(\s+\d+)?\s*$)"));
        std::map<QString, Importe> out;
        for (QString l : test::lineasJob(job)) {
            l.remove(QStringLiteral("<ESC>!<1>")).remove(QStringLiteral("<0>"));
            const auto m = fila.match(l);
            if (m.hasMatch())
                out[m.captured(1).trimmed()] = importe(m.captured(5));
        }
        return out;
    }
    static Importe importe(QString texto)
    {
        return Importe::fromText(texto.remove(u'.').replace(u',', u'.')).value();
    }

    // What the paid tickets printed for each method ("Forma de Pago" and the lines under it),
    // department by department (by its ticket printer), each ticket once whatever its copies;
    // a room charge prints "Hab: <room>" for its method.
    std::map<int, std::map<QString, Importe>> impresoPorForma()
    {
        std::map<QString, int> dptoDe;
        auto r = db().query(QStringLiteral("SELECT IdDepartamento, Impresora1 FROM Departamentos"));
        EXPECT_TRUE(r.ok());
        for (const QSqlRecord &f : *r)
            dptoDe[f.value(1).toString()] = f.value(0).toInt();
        static const QRegularExpression pago(
            QStringLiteral(R"(^\s*(.+?)\s*:\s*(-?[\d.]+,\d\d)\s*$)"));
        static const QRegularExpression numero(
            QStringLiteral(R"(^(?:Factura|Ticket)\s*:\s*(\d+))"));
        std::map<int, std::map<QString, Importe>> out;
        for (const auto &[imp, jobs] : cola()) {
            if (!dptoDe.count(imp))
                continue;
            std::set<QString> vistos;
            for (const QByteArray &j : jobs) {
                QStringList l = test::lineasJob(j);
                for (QString &s : l)
                    s.remove(QStringLiteral("<ESC>!<1>"))
                        .remove(QStringLiteral("<ESC>!!"))
                        .remove(QStringLiteral("<0>"));
                const qsizetype n
                    = l.indexOf(QRegularExpression(QStringLiteral("^(Factura|Ticket) .*")));
                if (n < 0 || !vistos.insert(numero.match(l[n]).captured(1)).second)
                    continue;
                qsizetype i = l.indexOf(QRegularExpression(QStringLiteral(".*Forma de Pago:.*")));
                for (; i >= 0 && i < l.size() && !l[i].trimmed().isEmpty(); ++i) {
                    const auto m
                        = pago.match(QString(l[i]).remove(QStringLiteral("Forma de Pago:")));
                    if (!m.hasMatch())
                        break; // the invitation's authoriser follows its slot
                    QString forma = m.captured(1);
                    if (forma.startsWith(QStringLiteral("Hab:")))
                        forma = QStringLiteral("Habitación");
                    out[dptoDe[imp]][forma.left(9)] += importe(m.captured(2));
                }
            }
        }
        return out;
    }

    // "method=amount ..." of a set of figures, to read a failure by.
    static std::string texto(const std::map<QString, Importe> &m)
    {
        QStringList out;
        for (const auto &[f, i] : m)
            out << f + u'=' + i.toString(2);
        return t(out.join(u' '));
    }

    // The department's methods as the report heads their rows.
    std::set<QString> formas(int dpto)
    {
        std::set<QString> out;
        auto r = db().query(
            QStringLiteral("SELECT Descripcion FROM Formas_Pago WHERE IdDepartamento = ?"),
            { dpto });
        EXPECT_TRUE(r.ok());
        for (const QSqlRecord &f : *r)
            out.insert(f.value(0).toString().left(9));
        return out;
    }

    // The jobs a closing printed on the receipt printer, as the closing window sends it.
    QList<QByteArray> informe(const PeticionCierre &p)
    {
        const QString impresora = carpeta.filePath(p.destino);
        const qsizetype antes = test::trabajosEnCola(impresora).size();
        EXPECT_EQ(ejecutaCierre(db(), p, entorno), FinCierre::Hecho) << t(vistos.join(u'\n'));
        return test::trabajosEnCola(impresora).mid(antes);
    }

    sales::fKUZ *v = nullptr;
    QStringList totalesVentana;
};
KUZ_INSTANTIATE_DB_TEST(CuadreDiaDemo);

// The day: each ticket as charged, and what its department's X must read per method (the
// method's row as printed, to 9 letters) and in "Totales" (the takings: invitations are not).
TEST_P(CuadreDiaDemo, TheDaysClosingsAddUpToEachOtherAndToThePrintedTickets)
{
    for (const Mesa &m : dia()) {
        SCOPED_TRACE(m.mesa);
        reserva(m);
        cobra(m);
    }
    ASSERT_TRUE(avisos.isEmpty()) << t(avisos.join(u'\n'));
    EXPECT_EQ(t(totalesVentana.join(u' ')), "10,71 26,20 26,99 10,00 6,00 10,41 5,00 0,30");

    struct Esperado
    {
        int dpto;
        std::map<QString, const char *> formas;
        const char *totales;
        int camareros; // whose lines the department's tickets carry
    };
    const Esperado esperados[] = {
        { 1,
            { { "Efectivo", "52.70" }, { "Visa", "10.00" }, { "Mastercar", "26.20" },
                { "Habitació", "10.00" }, { "Invitació", "6.00" } },
            "98.90", 2 },
        { 2, { { "Efectivo", "10.71" }, { "Tarjeta", "5.00" } }, "15.71", 1 },
    };

    // Each ticket's payment as it printed.
    const auto impreso = impresoPorForma();
    // The day closes after midnight, with the bar's ticket of 23:58 in it.
    Clock::set(QDateTime(QDate(2026, 12, 19), QTime(0, 5)));
    Param.lCierrexCamarero = QStringLiteral("1");
    // An X as the closing window asks it: its reports' figures, one report per waiter of the
    // department in a waiter X.
    const auto x = [this](int dpto, int camarero = 0, bool todos = false) {
        Param.lCierreXAcumuladoTodosDptos = todos ? 1 : 0;
        PeticionCierre p = peticion(false, todos);
        p.departamento = p.dptoCierre = dpto;
        if (todos)
            p.departamento = 0;
        if (camarero != 0) {
            p.porCamarero = true;
            p.camarero = camarero;
        }
        std::vector<std::map<QString, Importe>> out;
        for (const QByteArray &j : informe(p))
            out.push_back(cifras(j));
        return out;
    };
    // Food, drink and other make the takings, in every report.
    const auto partes = [](const std::map<QString, Importe> &c, const char *que) {
        SCOPED_TRACE(que);
        ASSERT_TRUE(c.count(QStringLiteral("Totales")));
        EXPECT_EQ(c.at(QStringLiteral("Comida")) + c.at(QStringLiteral("Bebida"))
                + c.at(QStringLiteral("Otros")),
            c.at(QStringLiteral("Totales")));
    };

    std::map<QString, Importe> sumaDptos;
    std::map<int, std::map<QString, Importe>> xDpto;
    for (const Esperado &e : esperados) {
        SCOPED_TRACE(e.dpto);
        const auto informes = x(e.dpto);
        ASSERT_EQ(informes.size(), 1u);
        const auto &c = informes[0];
        xDpto[e.dpto] = c;
        partes(c, "department");
        std::map<QString, Importe> leidas, esperadas;
        for (const QString &f : formas(e.dpto)) {
            if (c.count(f) && !c.at(f).isZero())
                leidas[f] = c.at(f);
        }
        for (const auto &[f, i] : e.formas)
            esperadas[f] = Importe::fromText(QString::fromLatin1(i)).value();
        EXPECT_EQ(texto(leidas), texto(esperadas));
        // Every method takes what the tickets printed for it.
        EXPECT_EQ(
            texto(leidas), texto(impreso.count(e.dpto) ? impreso.at(e.dpto) : decltype(leidas)()));
        EXPECT_EQ(c.at(QStringLiteral("Totales")),
            Importe::fromText(QString::fromLatin1(e.totales)).value());
        for (const auto &[f, i] : c)
            sumaDptos[f] += i;

        // The waiters' Xs of the department share its figures out, method by method: each
        // waiter's report, one after the other, under the department's key.
        const auto porCamarero = x(e.dpto, 2);
        EXPECT_EQ(porCamarero.size(), size_t(e.camareros));
        std::map<QString, Importe> camareros;
        for (const auto &w : porCamarero) {
            partes(w, "waiter");
            for (const QString &forma : formas(e.dpto))
                if (w.count(forma))
                    camareros[forma] += w.at(forma);
            camareros[QStringLiteral("Totales")] += w.at(QStringLiteral("Totales"));
        }
        for (const auto &[f, i] : camareros)
            EXPECT_EQ(i, c.count(f) ? c.at(f) : Importe()) << t(f);
    }

    // The summed X: each row the sum of the departments' rows under its description.
    const auto sumados = x(1, 0, true);
    ASSERT_EQ(sumados.size(), 1u);
    const auto &todos = sumados[0];
    partes(todos, "all departments");
    EXPECT_EQ(todos.at(QStringLiteral("Totales")), sumaDptos.at(QStringLiteral("Totales")));
    for (const char *f : { "Efectivo", "Visa", "Mastercar", "Habitació", "Invitació", "Tarjeta",
             "Comida", "Bebida", "Otros" })
        EXPECT_EQ(todos.at(QString::fromUtf8(f)), sumaDptos.at(QString::fromUtf8(f))) << f;

    // Nothing moved: the Z of each department then records the day its X showed.
    Param.lCierreZAcumuladoTodosDptos = 0;
    for (const Esperado &e : esperados) {
        SCOPED_TRACE(e.dpto);
        PeticionCierre p = peticion(true);
        p.departamento = p.dptoCierre = e.dpto;
        const auto jobs = informe(p);
        ASSERT_FALSE(jobs.isEmpty());
        const auto z = cifras(jobs[0]);
        for (const QString &f : formas(e.dpto))
            EXPECT_EQ(z.count(f) ? z.at(f) : Importe(),
                xDpto[e.dpto].count(f) ? xDpto[e.dpto].at(f) : Importe())
                << t(f);
        EXPECT_EQ(z.at(QStringLiteral("Totales")), xDpto[e.dpto].at(QStringLiteral("Totales")));
        auto dia = db().query(QStringLiteral("SELECT Fecha, TotalTurnos FROM VentasDia WHERE "
                                             "Departamento = ?"),
            { e.dpto });
        ASSERT_TRUE(dia.ok()) << t(dia.error());
        ASSERT_EQ(dia->size(), 1);
        // Dated as the report is: the site keeps no hotel date, so the day the Z runs.
        QDate fechaInforme;
        for (const QString &l : test::lineasJob(jobs[0]))
            if (l.startsWith(QStringLiteral("Fecha Hotel : ")))
                fechaInforme = QDate::fromString(l.mid(14, 10), QStringLiteral("dd/MM/yyyy"));
        EXPECT_EQ(fechaInforme, QDate(2026, 12, 19));
        EXPECT_EQ(dia->at(0).value(0).toDate(), fechaInforme);
        EXPECT_EQ(Importe::fromVariant(dia->at(0).value(1), Importe()).value(),
            xDpto[e.dpto].at(QStringLiteral("Totales")));
    }
    EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM Tira")), 0);
}

} // namespace cuadre_dia_demo
