// The one-touch cash charge on the demo site: the ticket's slot by the department's VAT, the
// Cashlogy file machine answered by another process, the methods a department may lack, the
// postings, and the faults of the described order (number and machine before the transaction,
// the service line after the copy, the start-over); then two terminals at once.
#include "charging/CajonCashlogy.h"
#include "charging/CobroEfectivo.h"
#include "charging/DesgloseCobro.h"
#include "charging/cierre/CierreMesa.h"
#include "data/tira/LineaTira.h"
#include "dialogs/frmPrintOption.h"
#include "hotel/EnlaceHotel.h"
#include "platform/core/Clock.h"
#include "platform/forms/Modal.h"
#include "support/CierreEfectivo.h"
#include "support/Dialogos.h"
#include "support/EnlaceHotelFalso.h"
#include "support/Importes.h"
#include "support/Impresion.h"
#include "support/ImprimeTexto.h"
#include "support/ProcesoHijo.h"
#include "support/SitioDemoImpresion.h"
#include "support/TestEnvironment.h"
#include "support/Textos.h"
#include "terminal/Globals.h"
#include "terminal/ParametrosKuz.h"
#include "terminal/TerminalParams.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <string>
#include <thread>

using namespace kuz;
using namespace kuz::terminal;
using namespace kuz::charging;
using platform::Clock;
using platform::Db;
using platform::Importe;

namespace cobro_efectivo_tests {

const QString kFiltroCashlogy = QStringLiteral("--gtest_filter=CobroEfectivoCashlogyFalso.Entrada");
const QString kFiltroTerminal = QStringLiteral("--gtest_filter=CobroEfectivoOtroTerminal.Entrada");

// The Cashlogy connector as another process: it waits for a sale request in its folder and
// writes the answer of KUZ_CASHLOGY_RESPUESTA ("OK|RESP:OK|2200|2200": the file's extension,
// MensajeError, ImporteTransaccion, ImportePagado) beside it, whole at once; "silencio" never
// answers.
TEST(CobroEfectivoCashlogyFalso, Entrada)
{
    const QString carpeta = qEnvironmentVariable("KUZ_CASHLOGY_CARPETA");
    if (carpeta.isEmpty())
        return;
    const QStringList respuesta = qEnvironmentVariable("KUZ_CASHLOGY_RESPUESTA").split(u'|');
    test::avisaPadre('g');
    for (int i = 0; i < 3000; ++i) {
        const QStringList peticiones
            = QDir(carpeta).entryList({ QStringLiteral("C*.azk") }, QDir::Files);
        if (!peticiones.isEmpty()) {
            if (respuesta.value(0) == u"silencio") {
                QThread::msleep(60000);
                return;
            }
            const QString base = peticiones.first().chopped(4);
            QSaveFile f(QDir(carpeta).filePath(base + u'.' + respuesta.value(0)));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(QStringLiteral("{\"VentaResponse\": [{\"MensajeError\": \"%1\", "
                                   "\"ImporteTransaccion\": %2, \"ImportePagado\": %3}]}")
                        .arg(respuesta.value(1), respuesta.value(2), respuesta.value(3))
                        .toUtf8());
            ASSERT_TRUE(f.commit());
            test::avisaPadre('r');
            return;
        }
        QThread::msleep(10);
    }
}

// Another terminal of the demo site: the one-touch charge of KUZ_EFECTIVO_MESA in department
// KUZ_EFECTIVO_DPTO, or with KUZ_EFECTIVO_VENTANA the charging window's close of it in cash.
// It tells the parent 'g' when it starts and then its outcome: 'C' closed, 'S' no lines, 'R'
// refused, 'F' failed, 'D' a duplicate key.
TEST(CobroEfectivoOtroTerminal, Entrada)
{
    const int dpto = qEnvironmentVariableIntValue("KUZ_EFECTIVO_DPTO");
    if (dpto == 0)
        return;
    const auto st = ConexionBD().open(test::conexionDelPadre());
    ASSERT_TRUE(st.ok()) << st.error().toStdString();
    cIDKuz = QStringLiteral("2");
    test::parametrosCobroEfectivo();
    Param.lAbreCajon = QStringLiteral("0");
    platform::Modal::script([](QDialog &d) { d.reject(); });
    // The front office of this terminal takes every posting.
    hotel::InstalaEnlaceHotel(std::make_shared<test::EnlaceHotelFalso>());
    const QString mesa = qEnvironmentVariable("KUZ_EFECTIVO_MESA");
    test::avisaPadre('g');
    char fin = 'F';
    if (qEnvironmentVariableIsSet("KUZ_EFECTIVO_VENTANA")) {
        data::EntradaCierre e = test::entradaEfectivo(ConexionBD(), dpto, mesa);
        e.ganchos = charging::ganchosCobro();
        const data::ResultadoCierre r = charging::CierraMesa(ConexionBD(), e);
        fin = r.tipo == data::ResultadoCierre::Cerrado   ? 'C'
            : r.tipo == data::ResultadoCierre::SinLineas ? 'S'
            : r.tipo == data::ResultadoCierre::Rehusado  ? 'R'
                                                         : 'F';
    } else {
        PeticionEfectivo p;
        p.ctx.departamento = dpto;
        p.ctx.mesa = mesa;
        p.ctx.camarero = 9;
        p.ctx.comensales = 1;
        p.ctx.turno = QStringLiteral("1");
        p.idKuz = QStringLiteral("2");
        p.sinImpresion = true;
        GanchosEfectivo g;
        g.imprime = [](const ContextoImpresion &) { return QStringList(); };
        const ResultadoEfectivo r = CobraEfectivo(ConexionBD(), p, g);
        if (!r.aviso.mensaje.isEmpty())
            qWarning("%s: %s", qPrintable(r.aviso.titulo), qPrintable(r.aviso.mensaje));
        fin = r.tipo == ResultadoEfectivo::Cobrado   ? 'C'
            : r.tipo == ResultadoEfectivo::SinLineas ? 'S'
            : r.tipo == ResultadoEfectivo::Rehusado  ? 'R'
            : r.tipo == ResultadoEfectivo::Duplicado ? 'D'
                                                     : 'F';
    }
    test::avisaPadre(fin);
    hotel::ReiniciaEnlaceHotel();
    platform::Modal::script({});
    ConexionBD().close();
}

// The demo site with the charged department's settings a case needs: department 2 without VAT
// in its prices at 10 % and its ticket counter at 640, the product (90, 1) food, (90, 2) drink,
// (90, 3) grouped food; the front office a fake that keeps what it is sent.
class CobroEfectivoTest : public test::SitioDemoImpresion
{
protected:
    void SetUp() override
    {
        test::SitioDemoImpresion::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        m_param = Param;
        test::parametrosCobroEfectivo();
        Param.lVerUltCobro = QStringLiteral("1");
        Param.lActivaCajonCashlogy = 0;
        Param.lEnviaCocinaAlCobrar = 0;
        sql(QStringLiteral(
            "DELETE FROM TiraAbierta; DELETE FROM Tira;"
            "UPDATE Departamentos SET IdCodIVA = 0, IVA = 10, Tiquet = 640, EnviaFrontIvaInc = 0, "
            "AñadeServicio = 0 WHERE IdDepartamento = 2;"
            "UPDATE Departamentos SET Tiquet = 100 WHERE IdDepartamento = 1;"
            "INSERT INTO Productos (IdCategoria, IdProducto, Descripcion, Tipo, Por_Comida, "
            "Por_Bebida, Por_Otros, PrecioCoste, PrecioLibre, Agrupar, DptoDest) VALUES "
            "(90, 1, 'Menú', 0, 0, 0, 0, 0, 0, 0, 0), (90, 2, 'Vino', 1, 0, 0, 0, 0, 0, 0, 0), "
            "(90, 3, 'Cena de gala', 0, 0, 0, 0, 0, 0, 1, 0);"));
        enlace = std::make_shared<test::EnlaceHotelFalso>();
        hotel::InstalaEnlaceHotel(enlace);
        test::writeIni("[Orbanza]\r\nEsperaCajonSegundos=1\r\n");
        Clock::set(QDateTime(QDate(2026, 10, 25), QTime(2, 30, 5)));
        ASSERT_TRUE(peticiones.isValid() && archivo.isValid() && salidas.isValid());
        cRutaPeticionCashlogy = peticiones.path();
        cRutaGuardadoCashlogy = archivo.path();
    }
    void TearDown() override
    {
        hotel::ReiniciaEnlaceHotel();
        Clock::reset();
        Param = m_param;
        data::EstadoCierre().aplica();
        test::SitioDemoImpresion::TearDown();
    }

    // A line of table `mesa` of `dpto`: units, unit price ("20,00") and product.
    void linea(int dpto, const char *mesa, double unidades, const char *importe, int codigo = 1)
    {
        auto r = db().exec(
            QStringLiteral(
                "INSERT INTO TiraAbierta (Departamento, Mesa, Secuencia, Categoria, Codigo, "
                "Unidades, Importe, NoAplicaDto, Dto, DtoClub, N_Tiquet, Albaran, Edo, Camarero, "
                "Comensales, TipoCargo, Fecha, Hora) VALUES (?, ?, (SELECT "
                "COALESCE(MAX(Secuencia), 0) + 1 FROM TiraAbierta WHERE Departamento = ? AND "
                "Mesa = ?), 90, ?, ?, ?, 0, 0, 0, 0, 0, 'Abierta', 8, 2, 'A', ?, ?)"),
            { dpto, QString::fromLatin1(mesa), dpto, QString::fromLatin1(mesa), codigo, unidades,
                test::eur(importe).toVariant(), Clock::today(), Clock::time() });
        ASSERT_TRUE(r.ok()) << r.error().toStdString();
    }
    PeticionEfectivo peticion(int dpto, const char *mesa = "7") const
    {
        PeticionEfectivo p;
        p.ctx.departamento = dpto;
        p.ctx.mesa = QString::fromLatin1(mesa);
        p.ctx.camarero = 8;
        p.ctx.comensales = 2;
        p.ctx.turno = QStringLiteral("1");
        p.idKuz = QStringLiteral("1");
        return p;
    }
    ResultadoEfectivo cobra(int dpto, const char *mesa = "7", GanchosEfectivo g = {})
    {
        return CobraEfectivo(db(), peticion(dpto, mesa), g);
    }
    // The Cashlogy machine on, its connector another process that answers `respuesta`.
    std::unique_ptr<test::ProcesoHijo> cashlogy(const char *respuesta)
    {
        Param.lActivaCajonCashlogy = 1;
        for (QTemporaryDir *d : { &peticiones, &archivo })
            for (const QString &f : QDir(d->path()).entryList(QDir::Files))
                QFile::remove(QDir(d->path()).filePath(f));
        test::VariablesHijo v;
        v.emplaceBack(QByteArray("KUZ_CASHLOGY_CARPETA"), peticiones.path().toUtf8());
        v.emplaceBack(QByteArray("KUZ_CASHLOGY_RESPUESTA"), QByteArray(respuesta));
        auto hijo = std::make_unique<test::ProcesoHijo>(
            QStringList { kFiltroCashlogy, QStringLiteral("--gtest_brief=1") }, v,
            salidas.filePath(QStringLiteral("cashlogy")));
        EXPECT_TRUE(hijo->iniciado());
        EXPECT_EQ(hijo->esperaAviso(20000), 'g');
        return hijo;
    }

    int entero(const QString &q, const QVariantList &v = {})
    {
        auto r = db().scalar(q, v);
        EXPECT_TRUE(r.ok()) << r.error().toStdString();
        return r.ok() ? r->toInt() : -1;
    }
    // The table and the department as they stand.
    std::string estado(int dpto, const char *mesa = "7")
    {
        return QStringLiteral("abiertas %1, cerradas %2, contador %3")
            .arg(entero(QStringLiteral("SELECT COUNT(*) FROM TiraAbierta WHERE Departamento = ? "
                                       "AND Mesa = ?"),
                { dpto, QString::fromLatin1(mesa) }))
            .arg(entero(
                QStringLiteral("SELECT COUNT(*) FROM Tira WHERE Departamento = ?"), { dpto }))
            .arg(entero(QStringLiteral("SELECT Tiquet FROM Departamentos WHERE IdDepartamento = ?"),
                { dpto }))
            .toStdString();
    }
    QStringList errores()
    {
        QStringList r;
        auto filas = db().query(QStringLiteral(
            "SELECT CodigoError, Descripcion, Ticket FROM OperacionesErrores ORDER BY ID"));
        EXPECT_TRUE(filas.ok()) << filas.error().toStdString();
        if (filas.ok())
            for (const auto &f : *filas)
                r << QStringLiteral("%1|%2|%3")
                         .arg(f.value(0).toString(), f.value(1).toString(), f.value(2).toString());
        return r;
    }
    // The closed lines' payment columns, one text per line.
    QStringList cobradas(int dpto)
    {
        QStringList r;
        auto filas = db().query(QStringLiteral("SELECT N_Tiquet, Fp0, FpTips, Imp0, Imp0Iva, Tips, "
                                               "Dto, Edo, Turno, Comensales, IDKUZ FROM Tira WHERE "
                                               "Departamento = ? ORDER BY Secuencia"),
            { dpto });
        EXPECT_TRUE(filas.ok()) << filas.error().toStdString();
        if (!filas.ok())
            return r;
        for (const QSqlRecord &f : *filas) {
            QStringList c;
            for (int i = 0; i < f.count(); ++i) {
                const QVariant v = f.value(i);
                c << (i >= 3 && i <= 6 ? Importe::fromVariant(v).valueOr(Importe::max()).toString()
                                       : v.toString());
            }
            r << c.join(u'|');
        }
        return r;
    }
    QString ficheroPeticion(const QTemporaryDir &d, const QString &nombre)
    {
        QFile f(QDir(d.path()).filePath(nombre));
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QStringLiteral("-");
    }

    std::shared_ptr<test::EnlaceHotelFalso> enlace;
    QTemporaryDir peticiones, archivo, salidas;
    TerminalParams m_param;
};

// Department 2 prices without VAT at 10 %, table 7 worth 20,00, counter 640, Cashlogy and
// waiter 8: the ticket, its request file and archive copy, the bill after the commit and the
// status line.
TEST_P(CobroEfectivoTest, AVatExclusiveTableChargedThroughCashlogy)
{
    linea(2, "7", 1, "12,50");
    linea(2, "7", 1, "7,50", 2);
    auto maquina = cashlogy("OK|RESP:OK|2200|2200");
    const ResultadoEfectivo r = cobra(2);
    ASSERT_EQ(r.tipo, ResultadoEfectivo::Cobrado) << r.aviso.mensaje.toStdString();
    EXPECT_EQ(maquina->esperaAviso(5000), 'r');
    EXPECT_EQ(r.ticket, 640);
    EXPECT_EQ(nTiquetActual, 640);
    EXPECT_EQ(r.total, test::eur("20,00"));
    EXPECT_EQ(r.cobrado, test::eur("22,00"));
    EXPECT_EQ(test::t(cobradas(2)),
        "640|1|-1|20,00|22,00|0,00|0,00|Cobrado|1|2|1|640|1|-1|20,00|22,00|0,00|0,00|Cobrado|1|2|"
        "1");
    EXPECT_EQ(estado(2), "abiertas 0, cerradas 2, contador 641");
    EXPECT_EQ(entero(QStringLiteral("SELECT COUNT(*) FROM TiraTemp")), 0);
    EXPECT_FALSE(*db().tableExists(QStringLiteral("TiraTemp7")));
    const QString peticion = QStringLiteral(
        "{ \"VentaRequest\": [ {\"NumeroTicket\": \"640\",\"ImporteTransaccion\": 2200,"
        "\"CodigoCaja\": \"2\",\"CodigoUsuario\": \"8\",\"ModoWork\": 1}]}\r\n");
    EXPECT_EQ(ficheroPeticion(peticiones, QStringLiteral("C640.azk")), peticion);
    EXPECT_EQ(ficheroPeticion(archivo, QStringLiteral("C640.azk")), peticion);
    EXPECT_EQ(r.ultimoCobro, QStringLiteral("ÚLTIMA FACTURA COBRADA : 640: 20 € a las 02:30:05"));
    // The bill printed after the commit carries the number.
    const QList<QByteArray> trabajos
        = test::trabajosEnCola(QDir(carpeta.path()).filePath(QStringLiteral("Impresora Barra")));
    ASSERT_FALSE(trabajos.isEmpty()) << avisos.join(u'\n').toStdString();
    EXPECT_TRUE(trabajos.last().contains("640")) << trabajos.last().toStdString();
    EXPECT_TRUE(errores().isEmpty()) << errores().join(u'\n').toStdString();
}

// The slot by the department's VAT figure: with VAT in the prices the total is the slot's
// gross amount; without it the slot is the total plus its VAT, and the machine asks for that.
TEST_P(CobroEfectivoTest, TheCashSlotFollowsTheDepartmentsVat)
{
    struct Caso
    {
        const char *nombre;
        int iva;
        int modo;
        const char *importe;
        const char *fila;
        const char *centimos;
    };
    const Caso casos[] = {
        { "f 1,10: con IVA", 10, 1, "11,00", "641|1|-1|10,00|11,00|0,00|0,00|Cobrado|1|2|1",
            "1100" },
        { "f 0,10: sin IVA", 10, 0, "10,00", "641|1|-1|10,00|11,00|0,00|0,00|Cobrado|1|2|1",
            "1100" },
        { "f 0: exento", 0, 0, "0,10", "641|1|-1|0,10|0,10|0,00|0,00|Cobrado|1|2|1", "010" },
        { "0,10 + 0,20 con IVA", 10, 1, "0,10", "641|1|-1|0,27|0,30|0,00|0,00|Cobrado|1|2|1",
            "030" },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        sql(QStringLiteral("DELETE FROM Tira; DELETE FROM TiraAbierta; UPDATE Departamentos SET "
                           "Tiquet = 641, IVA = %1, IdCodIVA = %2 WHERE IdDepartamento = 2;")
                .arg(c.iva)
                .arg(c.modo));
        linea(2, "7", 1, c.importe);
        if (QByteArray(c.nombre).startsWith("0,10 + 0,20"))
            linea(2, "7", 1, "0,20");
        auto maquina = cashlogy("OK|RESP:OK|0|0");
        const ResultadoEfectivo r = cobra(2);
        ASSERT_EQ(r.tipo, ResultadoEfectivo::Cobrado) << r.aviso.mensaje.toStdString();
        EXPECT_EQ(cobradas(2).value(0), QString::fromUtf8(c.fila));
        EXPECT_TRUE(ficheroPeticion(peticiones, QStringLiteral("C641.azk"))
                        .contains(QStringLiteral("\"ImporteTransaccion\": %1,")
                                      .arg(QString::fromLatin1(c.centimos))))
            << ficheroPeticion(peticiones, QStringLiteral("C641.azk")).toStdString();
    }
}

// A table whose lines carry a discount is charged what "Cobrar" reckons for it (the discount
// off, then the VAT), not its lines at full price; the ticket's slot is that amount.
TEST_P(CobroEfectivoTest, ADiscountedTableIsChargedWhatTheChargingWindowReckons)
{
    linea(2, "7", 1, "0,10");
    linea(2, "7", 3, "0,20", 2);
    linea(2, "7", 1, "12,50");
    sql(QStringLiteral("UPDATE TiraAbierta SET Dto = 10 WHERE Mesa = '7';"));
    PeticionEfectivo p = peticion(2);
    DesgloseCobro ventana;
    LineasMesa fuente(db(), 2, QStringLiteral("7"));
    ASSERT_TRUE(ActualizaDesglose(ventana, p.ctx, fuente).ok());
    const ResultadoEfectivo r = CobraEfectivo(db(), p);
    ASSERT_EQ(r.tipo, ResultadoEfectivo::Cobrado) << r.aviso.mensaje.toStdString();
    EXPECT_EQ(r.cobrado, ventana.total);
    EXPECT_EQ(r.cobrado, test::eur("13,07"));
    EXPECT_EQ(r.total, test::eur("13,20"));
    for (const QString &f : cobradas(2))
        EXPECT_TRUE(f.startsWith(QStringLiteral("640|1|-1|"))
            && f.contains(QStringLiteral("|11,88|13,07|")))
            << f.toStdString();
}

// Each answer of the machine: paid closes, refused and cancelled leave the table whole with the
// counter where it was, an error answer pays (with its notice when the amounts differ) and a
// machine that never answers ends at the bound with the table open, saying the amount may be in
// the machine, and the unconfirmed sale logged.
TEST_P(CobroEfectivoTest, EachAnswerOfTheMachine)
{
    struct Caso
    {
        const char *respuesta;
        ResultadoEfectivo::Tipo tipo;
        const char *estado;
        const char *aviso;
        bool errorAnotado;
    };
    const Caso casos[] = {
        { "OK|RESP:OK|2200|2200", ResultadoEfectivo::Cobrado,
            "abiertas 0, cerradas 1, contador 641", "", false },
        { "OK|RESP:NOK|2200|0", ResultadoEfectivo::Rehusado, "abiertas 1, cerradas 0, contador 640",
            "no ha hecho el cobro", false },
        { "NOK|RESP:CANCEL|2200|0", ResultadoEfectivo::Cancelado,
            "abiertas 1, cerradas 0, contador 640", "OPERACION CANCELADA", false },
        { "NOK|RESP:ERROR|2200|2200", ResultadoEfectivo::Cobrado,
            "abiertas 0, cerradas 1, contador 641", "", false },
        { "NOK|RESP:ERROR|2200|2000", ResultadoEfectivo::Cobrado,
            "abiertas 0, cerradas 1, contador 641", "IMPORTE PAGADO INCOMPLETO", true },
        { "silencio", ResultadoEfectivo::Rehusado, "abiertas 1, cerradas 0, contador 640",
            "no ha terminado el cobro en 1 segundos: el tique no se ha cerrado y el importe puede "
            "estar en el cajón",
            true },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.respuesta);
        sql(QStringLiteral("DELETE FROM Tira; DELETE FROM TiraAbierta; DELETE FROM "
                           "OperacionesErrores; UPDATE Departamentos SET Tiquet = 640 WHERE "
                           "IdDepartamento = 2;"));
        avisos.clear();
        linea(2, "7", 1, "20,00");
        auto maquina = cashlogy(c.respuesta);
        {
            QFile otro(QDir(peticiones.path()).filePath(QStringLiteral("A12.azk")));
            ASSERT_TRUE(otro.open(QIODevice::WriteOnly));
        }
        const ResultadoEfectivo r = cobra(2);
        EXPECT_EQ(r.tipo, c.tipo) << r.aviso.mensaje.toStdString();
        EXPECT_EQ(estado(2), c.estado);
        const QString dicho = avisos.join(u'\n');
        if (*c.aviso)
            EXPECT_TRUE(dicho.contains(QString::fromUtf8(c.aviso))) << dicho.toStdString();
        else
            EXPECT_FALSE(dicho.contains(QStringLiteral("Cajón"))) << dicho.toStdString();
        EXPECT_EQ(!errores().isEmpty(), c.errorAnotado) << errores().join(u'\n').toStdString();
        // Only this ticket's files were cleared: a file of another exchange stays.
        EXPECT_TRUE(QFile::exists(QDir(peticiones.path()).filePath(QStringLiteral("A12.azk"))));
    }
}

// The department's method decides: cash is charged; a department with only a room method, or
// with none, is told by name and nothing is written, the drawer and the machine untouched.
TEST_P(CobroEfectivoTest, ADepartmentWithoutACashMethodIsToldAndNothingIsWritten)
{
    struct Caso
    {
        const char *nombre;
        const char *metodos;
        ResultadoEfectivo::Tipo tipo;
        const char *estado;
    };
    const Caso casos[] = {
        { "efectivo", "", ResultadoEfectivo::Cobrado, "abiertas 0, cerradas 1, contador 641" },
        { "sólo habitación", "DELETE FROM Formas_Pago WHERE IdDepartamento = 2 AND Tipo <> 2;",
            ResultadoEfectivo::SinEfectivo, "abiertas 1, cerradas 0, contador 640" },
        { "ninguna", "DELETE FROM Formas_Pago WHERE IdDepartamento = 2;",
            ResultadoEfectivo::SinEfectivo, "abiertas 1, cerradas 0, contador 640" },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        avisos.clear();
        enlace->apuntes.clear();
        sql(QStringLiteral("DELETE FROM Tira; DELETE FROM TiraAbierta; UPDATE Departamentos SET "
                           "Tiquet = 640 WHERE IdDepartamento = 2;")
            + QString::fromLatin1(c.metodos));
        linea(2, "7", 1, "20,00");
        const int operaciones = entero(QStringLiteral("SELECT COUNT(*) FROM Operaciones_Usuarios"));
        const ResultadoEfectivo r = cobra(2);
        EXPECT_EQ(r.tipo, c.tipo);
        EXPECT_EQ(estado(2), c.estado);
        if (c.tipo == ResultadoEfectivo::SinEfectivo) {
            EXPECT_EQ(avisos.join(u'\n'),
                QStringLiteral("Cobro en efectivo: El departamento 2 (Bar) no tiene forma de pago "
                               "en efectivo: la mesa 7 no se ha cobrado. Cóbrela desde la "
                               "pantalla de cobro."));
            EXPECT_EQ(
                entero(QStringLiteral("SELECT COUNT(*) FROM Operaciones_Usuarios")), operaciones);
            EXPECT_TRUE(errores().isEmpty());
            EXPECT_TRUE(enlace->apuntes.isEmpty());
        }
    }
}

// The postings: the ticket goes to the front office with the table's parts (every line counted),
// grouped products line by line with lAgrupaLinea, the stock files with lAlmacen; a refused
// posting leaves the counter, the open lines and Tira as they were, and the machine, which runs
// last, is never asked.
TEST_P(CobroEfectivoTest, PostingsAndARefusingLink)
{
    Param.lAgrupaLinea = QStringLiteral("1");
    Param.lAlmacen = QStringLiteral("1");
    linea(2, "7", 2, "5,00");
    linea(2, "7", 1, "4,00", 2);
    linea(2, "7", 1, "6,00", 3);
    sql(QStringLiteral("UPDATE TiraAbierta SET NoAplicaDto = 1 WHERE Codigo = 1;"));
    const ResultadoEfectivo r = cobra(2);
    ASSERT_EQ(r.tipo, ResultadoEfectivo::Cobrado) << r.aviso.mensaje.toStdString();
    const QString apuntes = enlace->apuntes.join(u'\n');
    EXPECT_TRUE(apuntes.contains(QStringLiteral("Linea|2|"))) << apuntes.toStdString();
    EXPECT_TRUE(apuntes.contains(QStringLiteral("Cargo|"))) << apuntes.toStdString();
    // The food line refusing discounts is in the ticket's food part: 10,00 and the grouped 6,00
    // posted on its own off it.
    EXPECT_TRUE(apuntes.contains(QStringLiteral("|10,00|4,00|0,00|640|"))) << apuntes.toStdString();
    EXPECT_FALSE(enlace->almacen.isEmpty());

    sql(QStringLiteral("DELETE FROM OperacionesErrores;"));
    linea(2, "7", 1, "20,00");
    Param.lAgrupaLinea = QStringLiteral("0");
    Param.lAlmacen = QStringLiteral("0");
    Param.lActivaCajonCashlogy = 1;
    enlace = std::make_shared<test::EnlaceHotelFalso>();
    hotel::InstalaEnlaceHotel(enlace);
    enlace->respuestas[0] = hotel::EstadoApunte::Rechazado;
    avisos.clear();
    const ResultadoEfectivo rehusado = cobra(2);
    EXPECT_EQ(rehusado.tipo, ResultadoEfectivo::Rehusado);
    EXPECT_EQ(estado(2), "abiertas 1, cerradas 3, contador 641");
    EXPECT_TRUE(avisos.join(u'\n').contains(QStringLiteral("Error de apunte en FRONT")))
        << avisos.join(u'\n').toStdString();
    EXPECT_TRUE(QDir(peticiones.path()).isEmpty()) << "the machine was asked";
    EXPECT_TRUE(QDir(archivo.path()).isEmpty());
}

// What the bill adds to the table is charged: the service line goes in and the kitchen send
// runs before the staging copies the lines, so no line stays open uncharged.
TEST_P(CobroEfectivoTest, TheServiceLineAndTheKitchenSendComeBeforeTheStaging)
{
    sql(QStringLiteral("UPDATE Departamentos SET AñadeServicio = 1, CargaServicioPorcentaje = 1, "
                       "ValorPorcentajeServicio = 10, FamiliaServicio = 90, ArticuloServicio = 2 "
                       "WHERE IdDepartamento = 2;"));
    linea(2, "7", 1, "20,00");
    Param.lEnviaCocinaAlCobrar = 1;
    GanchosEfectivo g;
    int abiertasEnCocina = -1;
    g.enviaCocina = [&] {
        abiertasEnCocina
            = entero(QStringLiteral("SELECT COUNT(*) FROM TiraAbierta WHERE Mesa = '7'"));
    };
    const ResultadoEfectivo r = cobra(2, "7", g);
    ASSERT_EQ(r.tipo, ResultadoEfectivo::Cobrado) << r.aviso.mensaje.toStdString();
    EXPECT_EQ(abiertasEnCocina, 2) << "the kitchen send ran with the service line open";
    EXPECT_EQ(estado(2), "abiertas 0, cerradas 2, contador 641");
    EXPECT_EQ(r.total, test::eur("22,00"));
    EXPECT_EQ(entero(QStringLiteral("SELECT COUNT(*) FROM Tira WHERE Secuencia = 99 AND "
                                    "N_Tiquet = 640")),
        1);
}

// The service line the cash key adds is written in the table's held step: on a table this
// terminal holds it is charged with the rest; on one terminal A (a second connection) holds,
// nothing is written, nothing charged, and the refusal is told.
TEST_P(CobroEfectivoTest, TheServiceLineOfTheCashKeyKeepsToTheTablesHold)
{
    // Terminal "A" runs: its holds count.
    terminalEnMarcha(QStringLiteral("A"));
    sql(QStringLiteral("UPDATE Departamentos SET AñadeServicio = 1, CargaServicioPorcentaje = 1, "
                       "ValorPorcentajeServicio = 10, FamiliaServicio = 90, ArticuloServicio = 2 "
                       "WHERE IdDepartamento = 2;"));
    Param.lBloqueoMesasAbiertas = 1;
    cIDKuz = QStringLiteral("1");
    auto terminalA = secondConnection();
    for (const char *quien : { "1", "A" }) {
        SCOPED_TRACE(std::string("held by ") + quien);
        avisos.clear();
        sql(QStringLiteral("DELETE FROM Tira; DELETE FROM TiraAbierta; UPDATE Departamentos SET "
                           "Tiquet = 640 WHERE IdDepartamento = 2;"));
        linea(2, "7", 1, "20,00");
        ASSERT_TRUE(
            terminalA
                ->exec(QStringLiteral("UPDATE TiraAbierta SET Bloqueada = 1, BloqueadaPor = ?"),
                    { QString::fromLatin1(quien) })
                .ok());
        const ResultadoEfectivo r = cobra(2);
        if (*quien == '1') {
            ASSERT_EQ(r.tipo, ResultadoEfectivo::Cobrado) << r.aviso.mensaje.toStdString();
            EXPECT_EQ(estado(2), "abiertas 0, cerradas 2, contador 641");
            continue;
        }
        EXPECT_EQ(r.tipo, ResultadoEfectivo::Fallido);
        EXPECT_EQ(estado(2), "abiertas 1, cerradas 0, contador 640");
        EXPECT_EQ(avisos.join(u'\n'), QStringLiteral("KUZ: Mesa Bloqueada por otro Usuario"));
        EXPECT_TRUE(errores().isEmpty());
    }
}

// No start-over: a duplicate key rolls the charge back once, is logged and told, and the
// counter, the open lines and Tira stay as they were; the drawer was pulsed once.
TEST_P(CobroEfectivoTest, ADuplicateKeyRollsBackOnceLogsAndTells)
{
    Param.lAbreCajon = QStringLiteral("1");
    sql(QStringLiteral("CREATE UNIQUE INDEX IX_Prueba_TiraMesa ON Tira (Departamento, Mesa, "
                       "Secuencia);"
                       "INSERT INTO Tira (Departamento, Mesa, Secuencia, N_Tiquet, Edo) VALUES "
                       "(2, '7', 1, 12, 'Cobrado');"));
    linea(2, "7", 1, "20,00");
    const int pulsos = entero(QStringLiteral("SELECT COUNT(*) FROM Operaciones_Usuarios"));
    const ResultadoEfectivo r = cobra(2);
    EXPECT_EQ(r.tipo, ResultadoEfectivo::Duplicado) << r.aviso.mensaje.toStdString();
    EXPECT_EQ(estado(2), "abiertas 1, cerradas 1, contador 640");
    EXPECT_EQ(errores().size(), 1) << errores().join(u'\n').toStdString();
    EXPECT_TRUE(avisos.join(u'\n').contains(QStringLiteral("Otro terminal ha grabado a la vez")))
        << avisos.join(u'\n').toStdString();
    EXPECT_LE(entero(QStringLiteral("SELECT COUNT(*) FROM Operaciones_Usuarios")), pulsos + 1);
    EXPECT_TRUE(test::trabajosEnCola(carpeta.path()).size() <= 1) << "printed once at most";
}

// The drawer of the one-touch charge opens once the close has committed, once: a close that fails
// (a key another terminal took at once) leaves it shut.
TEST_P(CobroEfectivoTest, TheDrawerOpensOnlyForACloseThatCommitted)
{
    Param.lAbreCajon = QStringLiteral("1");
    cCajon = QStringLiteral("27 112 0 25 250"); // the demo's pulse, as start-up reads it
    GanchosEfectivo g;
    g.imprime = [](const ContextoImpresion &) { return QStringList(); };
    // The pulses sent to any printer of the site.
    const auto pulsos = [this] {
        int n = 0;
        for (const QString &impresora :
            QDir(carpeta.path()).entryList(QDir::Dirs | QDir::NoDotAndDotDot))
            for (const QByteArray &job : test::trabajosEnCola(carpeta.filePath(impresora)))
                n += job.contains(QByteArray("\x1b\x70\x00\x19\xfa", 5)) ? 1 : 0;
        return n;
    };
    linea(2, "8", 1, "20,00");
    EXPECT_EQ(cobra(2, "8", g).tipo, ResultadoEfectivo::Cobrado);
    EXPECT_EQ(pulsos(), 1);

    sql(QStringLiteral("CREATE UNIQUE INDEX IX_Prueba_TiraMesa ON Tira (Departamento, Mesa, "
                       "Secuencia);"
                       "INSERT INTO Tira (Departamento, Mesa, Secuencia, N_Tiquet, Edo) VALUES "
                       "(2, '7', 1, 12, 'Cobrado');"));
    linea(2, "7", 1, "20,00");
    EXPECT_EQ(cobra(2, "7", g).tipo, ResultadoEfectivo::Duplicado);
    EXPECT_EQ(pulsos(), 1);
}

// Cash the machine took in a charge that is then rolled back: one error row names the machine,
// the ticket, what it took and the change.
TEST_P(CobroEfectivoTest, CashTakenInAChargeRolledBackIsLoggedOnce)
{
    linea(2, "7", 1, "20,00");
    auto maquina = cashlogy("OK|RESP:OK|2200|2200");
    // A row the commit refuses: its check is deferred to the commit, once the machine is paid.
    sql(QStringLiteral("CREATE TABLE PruebaPadre (A INTEGER PRIMARY KEY);"
                       "CREATE TABLE PruebaHija (A INTEGER REFERENCES PruebaPadre (A) "
                       "DEFERRABLE INITIALLY DEFERRED);"));
    const QStringList disparador = isPostgres()
        ? QStringList { QStringLiteral("CREATE FUNCTION prueba_tira() RETURNS trigger AS $$ BEGIN "
                                       "INSERT INTO PruebaHija (A) VALUES (1); RETURN NEW; END $$ "
                                       "LANGUAGE plpgsql"),
              QStringLiteral("CREATE TRIGGER PruebaTira AFTER INSERT ON Tira FOR EACH ROW "
                             "EXECUTE FUNCTION prueba_tira()") }
        : QStringList { QStringLiteral("CREATE TRIGGER PruebaTira AFTER INSERT ON Tira BEGIN "
                                       "INSERT INTO PruebaHija (A) VALUES (1); END") };
    for (const QString &q : disparador)
        ASSERT_TRUE(db().exec(q).ok()) << db().lastError().describe().toStdString();
    const ResultadoEfectivo r = cobra(2);
    EXPECT_EQ(r.tipo, ResultadoEfectivo::Fallido) << r.aviso.mensaje.toStdString();
    EXPECT_EQ(estado(2), "abiertas 1, cerradas 0, contador 640");
    // The notice tells the refusal in Spanish, without the driver's words.
    EXPECT_TRUE(r.aviso.mensaje.startsWith(QStringLiteral("Se ha producido un Error: ")))
        << r.aviso.mensaje.toStdString();
    for (const char *driver : { "FOREIGN KEY", "foreign key", "PruebaHija", "ERROR:", "COMMIT" })
        EXPECT_FALSE(r.aviso.mensaje.contains(QLatin1String(driver)))
            << r.aviso.mensaje.toStdString();
    const QStringList e = errores();
    ASSERT_EQ(e.filter(QStringLiteral("Cashlogy|")).size(), 1) << e.join(u'\n').toStdString();
    EXPECT_TRUE(e.filter(QStringLiteral("Cashlogy|"))
                    .first()
                    .startsWith(QStringLiteral(
                        "Cashlogy|Cashlogy: cobrado 22,00, devuelto 0,00, tique 640, no cerrado.")))
        << e.join(u'\n').toStdString();
    EXPECT_TRUE(e.filter(QStringLiteral("Cashlogy|")).first().endsWith(QStringLiteral("|640")));
}

// A table without lines, or no table: nothing happens and nothing is told.
TEST_P(CobroEfectivoTest, NoTableOrNoLinesDoesNothing)
{
    for (const char *mesa : { "", "7" }) {
        SCOPED_TRACE(mesa);
        EXPECT_EQ(cobra(2, mesa).tipo, ResultadoEfectivo::SinLineas);
        EXPECT_TRUE(avisos.isEmpty()) << avisos.join(u'\n').toStdString();
        EXPECT_EQ(estado(2), "abiertas 0, cerradas 0, contador 640");
    }
}

// A print that reads the closed ticket from Tira finds the staged copy already gone with the
// commit; a table layout, and a print that first asks which printer, still print from it. The
// copy is empty after every charge.
TEST_P(CobroEfectivoTest, TheStagedCopyGoesWithTheCommitUnlessThePrintReadsIt)
{
    struct Caso
    {
        const char *nombre;
        std::function<void()> ajusta;
        std::vector<Maqueta> maquetas; // whichever of them prints
        int stagedAlImprimir;
    };
    const Caso casos[] = {
        { "ticket layout", [] {}, { Maqueta::TicketFinal }, 0 },
        { "table layout", [] { Param.lQuensa = QStringLiteral("1"); },
            { Maqueta::PreticketAntiguo }, 2 },
        { "two printers ask",
            [this] {
                sql(QStringLiteral(
                    "UPDATE Departamentos SET DobleImpresora = 1 WHERE IdDepartamento = 2"));
            },
            { Maqueta::TicketFinal, Maqueta::PreticketEstandar }, 2 },
    };
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.nombre);
        const TerminalParams antes = Param;
        sql(QStringLiteral("UPDATE Departamentos SET DobleImpresora = 0 WHERE IdDepartamento = 2"));
        caso.ajusta();
        // The person picks the ticket printer.
        platform::Modal::script([](QDialog &d) {
            if (auto *opcion = qobject_cast<dialogs::frmPrintOption *>(&d))
                opcion->btnImpresora->press();
            else
                d.reject();
        });
        int staged = -1;
        for (const Maqueta m : caso.maquetas)
            InstalaMaqueta(m, [&](const LlamadaMaqueta &) {
                staged = entero(QStringLiteral("SELECT COUNT(*) FROM TiraTemp"));
                return platform::Status();
            });
        linea(2, "7", 1, "0,10");
        linea(2, "7", 1, "0,20", 2);
        PeticionEfectivo p = peticion(2);
        const ResultadoEfectivo r = CobraEfectivo(db(), p);
        for (const Maqueta m : caso.maquetas)
            InstalaMaqueta(m, nullptr);
        platform::Modal::script({});
        Param = antes;
        ASSERT_EQ(r.tipo, ResultadoEfectivo::Cobrado) << r.aviso.mensaje.toStdString();
        EXPECT_EQ(staged, caso.stagedAlImprimir);
        EXPECT_EQ(entero(QStringLiteral("SELECT COUNT(*) FROM TiraTemp")), 0);
        EXPECT_EQ(r.total, test::eur("0,30"));
        EXPECT_EQ(entero(QStringLiteral("SELECT COUNT(*) FROM Tira WHERE Departamento = 2 AND "
                                        "N_Tiquet = ?"),
                      { r.ticket }),
            2);
    }
}

// The paid ticket's first reads of the document (its products, its rows and its grouped lines)
// go with the close's commit on PostgreSQL: its print asks the server nothing of them, and
// prints byte for byte what a print of the same ticket that reads them itself prints.
TEST_P(CobroEfectivoTest, TheTicketsFirstReadsComeWithTheCommitAndPrintTheSame)
{
    const QString cola = QDir(carpeta.path()).filePath(QStringLiteral("Impresora Barra"));
    for (const char *mesa : { "7", "8" }) {
        linea(2, mesa, 1, "0,10");
        linea(2, mesa, 3, "0,20", 2);
    }
    // A ticket printed before: the connection knows those reads.
    ASSERT_EQ(cobra(2, "8").tipo, ResultadoEfectivo::Cobrado);
    std::vector<qint64> viajes;
    GanchosEfectivo g;
    g.leeCopia = &ImpresionLeeCopia;
    g.lecturas = &LecturasImpresion;
    g.imprime = [&](const ContextoImpresion &pi) {
        QStringList fallos;
        for (int vez = 0; vez < 2; ++vez) {
            const qint64 antes = db().roundTrips();
            fallos << ImprimeTicket(pi);
            viajes.push_back(db().roundTrips() - antes);
        }
        return fallos;
    };
    const ResultadoEfectivo r = cobra(2, "7", g);
    ASSERT_EQ(r.tipo, ResultadoEfectivo::Cobrado) << r.aviso.mensaje.toStdString();
    ASSERT_EQ(viajes.size(), 2u);
    EXPECT_EQ(viajes[0], viajes[1] - (isPostgres() ? 3 : 0));
    const QList<QByteArray> trabajos = test::trabajosEnCola(cola);
    ASSERT_GE(trabajos.size(), 3) << avisos.join(u'\n').toStdString();
    EXPECT_TRUE(trabajos.last().contains("641")) << trabajos.last().toStdString();
    EXPECT_EQ(trabajos.at(trabajos.size() - 2), trabajos.last());
    EXPECT_TRUE(errores().isEmpty()) << errores().join(u'\n').toStdString();
}

KUZ_INSTANTIATE_DB_TEST(CobroEfectivoTest);

// Two terminals: the other a thread of its own connection that books, or another process that
// charges.
class CobroEfectivoRace : public CobroEfectivoTest
{
protected:
    std::unique_ptr<test::ProcesoHijo> otro(int dpto, const char *mesa, bool ventana = false)
    {
        test::VariablesHijo v = test::variablesConexion(database().settings());
        v.emplaceBack(QByteArray("KUZ_EFECTIVO_DPTO"), QByteArray::number(dpto));
        v.emplaceBack(QByteArray("KUZ_EFECTIVO_MESA"), QByteArray(mesa));
        if (ventana)
            v.emplaceBack(QByteArray("KUZ_EFECTIVO_VENTANA"), QByteArray("1"));
        auto hijo = std::make_unique<test::ProcesoHijo>(
            QStringList { kFiltroTerminal, QStringLiteral("--gtest_brief=1") }, v,
            salidas.filePath(QStringLiteral("terminal%1").arg(++m_hijos)));
        EXPECT_TRUE(hijo->iniciado());
        EXPECT_EQ(hijo->esperaAviso(20000), 'g');
        return hijo;
    }
    // Inside this terminal's transaction, once: `paso` runs while the ticket is posted.
    void duranteElCobro(std::function<void()> paso)
    {
        enlace->antes = [this, paso = std::move(paso)]() mutable {
            if (paso)
                std::exchange(paso, {})();
        };
    }
    // Gives the other terminal time to reach the lock this one holds.
    void esperaBloqueo()
    {
        if (!isPostgres()) {
            QThread::msleep(300);
            return;
        }
        for (int i = 0; i < 200; ++i) {
            auto n = secondConnection()->scalar(
                QStringLiteral("SELECT COUNT(*) FROM pg_stat_activity WHERE wait_event_type = "
                               "'Lock' AND datname = current_database()"));
            if (n.ok() && n->toInt() > 0)
                return;
            QThread::msleep(20);
        }
    }
    // What the other terminal `n` wrote, for a failure's message.
    std::string salida(int n)
    {
        QFile f(salidas.filePath(QStringLiteral("terminal%1").arg(n)));
        return f.open(QIODevice::ReadOnly) ? f.readAll().right(2000).toStdString() : std::string();
    }
    int m_hijos = 0;
};

// A line booked on the table while the charge runs is not charged and stays open.
TEST_P(CobroEfectivoRace, ALineBookedDuringTheChargeStaysOpen)
{
    linea(2, "7", 1, "20,00");
    std::thread b;
    duranteElCobro([&] {
        // A connection belongs to the thread that opens it.
        b = std::thread([&] {
            Db segunda;
            ASSERT_TRUE(database().open(segunda).ok());
            auto r = segunda.exec(
                QStringLiteral("INSERT INTO TiraAbierta (Departamento, Mesa, Secuencia, Categoria, "
                               "Codigo, Unidades, Importe, N_Tiquet, Albaran, Edo) VALUES (2, '7', "
                               "2, 90, 2, 1, 3.5, 0, 0, 'Abierta')"));
            EXPECT_TRUE(r.ok()) << r.error().toStdString();
        });
        // PostgreSQL lets it in at once; SQLite holds it until this terminal commits.
        if (isPostgres())
            b.join();
    });
    const ResultadoEfectivo r = cobra(2);
    if (b.joinable())
        b.join();
    ASSERT_EQ(r.tipo, ResultadoEfectivo::Cobrado) << r.aviso.mensaje.toStdString();
    EXPECT_EQ(estado(2), "abiertas 1, cerradas 1, contador 641");
    EXPECT_EQ(entero(QStringLiteral("SELECT COUNT(*) FROM TiraAbierta WHERE Codigo = 2 AND "
                                    "N_Tiquet = 0")),
        1);
}

// Two one-touch charges of one table give one ticket; the second finds the table closed.
TEST_P(CobroEfectivoRace, TwoChargesOfOneTableGiveOneTicket)
{
    linea(2, "7", 1, "20,00");
    std::unique_ptr<test::ProcesoHijo> b;
    duranteElCobro([&] {
        b = otro(2, "7");
        esperaBloqueo();
    });
    const ResultadoEfectivo r = cobra(2);
    ASSERT_TRUE(b);
    EXPECT_EQ(b->esperaAviso(20000), 'S') << salida(1);
    ASSERT_EQ(r.tipo, ResultadoEfectivo::Cobrado) << r.aviso.mensaje.toStdString();
    EXPECT_EQ(estado(2), "abiertas 0, cerradas 1, contador 641");
    EXPECT_EQ(entero(QStringLiteral("SELECT COUNT(DISTINCT N_Tiquet) FROM Tira")), 1);
    EXPECT_EQ(entero(QStringLiteral("SELECT COUNT(*) FROM Tira")), 1);
}

// Table "7" of department 1 and table "7" of department 2 at once: each closes its own lines
// with its own department's number.
TEST_P(CobroEfectivoRace, TheSameTableCodeInTwoDepartmentsAtOnce)
{
    linea(1, "7", 1, "11,00");
    linea(2, "7", 1, "20,00");
    std::unique_ptr<test::ProcesoHijo> b;
    char finB = 0;
    duranteElCobro([&] {
        b = otro(1, "7");
        // PostgreSQL locks rows: the other department's charge commits while this one is open.
        // SQLite has one writer: it waits for this commit.
        if (isPostgres())
            finB = b->esperaAviso(20000);
        else
            QThread::msleep(300);
    });
    const ResultadoEfectivo r = cobra(2);
    ASSERT_TRUE(b);
    if (!isPostgres())
        finB = b->esperaAviso(20000);
    EXPECT_EQ(finB, 'C') << salida(1);
    ASSERT_EQ(r.tipo, ResultadoEfectivo::Cobrado) << r.aviso.mensaje.toStdString();
    EXPECT_EQ(estado(1), "abiertas 0, cerradas 1, contador 101");
    EXPECT_EQ(estado(2), "abiertas 0, cerradas 1, contador 641");
    EXPECT_EQ(entero(QStringLiteral("SELECT N_Tiquet FROM Tira WHERE Departamento = 1")), 100);
    EXPECT_EQ(
        entero(QStringLiteral("SELECT ROUND(Importe, 2) FROM Tira WHERE Departamento = 1")), 11);
}

// A one-touch beside the charging window's close of another table of its department: distinct
// numbers.
TEST_P(CobroEfectivoRace, BesideADialogCloseTheNumbersDiffer)
{
    linea(2, "7", 1, "20,00");
    linea(2, "10", 1, "5,00");
    std::unique_ptr<test::ProcesoHijo> b;
    duranteElCobro([&] {
        b = otro(2, "10", true);
        esperaBloqueo();
    });
    const ResultadoEfectivo r = cobra(2);
    ASSERT_TRUE(b);
    EXPECT_EQ(b->esperaAviso(20000), 'C') << salida(1);
    ASSERT_EQ(r.tipo, ResultadoEfectivo::Cobrado) << r.aviso.mensaje.toStdString();
    EXPECT_EQ(entero(QStringLiteral("SELECT COUNT(DISTINCT N_Tiquet) FROM Tira WHERE "
                                    "Departamento = 2")),
        2);
    EXPECT_EQ(
        entero(QStringLiteral("SELECT Tiquet FROM Departamentos WHERE IdDepartamento = 2")), 642);
}

// A charge waiting on a silent cash machine holds its department's counter: the charging window's
// close of another table waits within its own bound and goes through once the machine's wait ends
// rolled back at its bound.
TEST_P(CobroEfectivoRace, ACloseBesideASilentMachineWaitsWithinItsBound)
{
    linea(2, "7", 1, "20,00");
    linea(2, "10", 1, "5,00");
    auto maquina = cashlogy("silencio");
    std::unique_ptr<test::ProcesoHijo> b;
    GanchosEfectivo g;
    g.enCurso = [&](CajonCobro *c) {
        if (c && !b)
            b = otro(2, "10", true);
    };
    const ResultadoEfectivo r = cobra(2, "7", g);
    EXPECT_EQ(r.tipo, ResultadoEfectivo::Rehusado) << r.aviso.mensaje.toStdString();
    ASSERT_TRUE(b);
    EXPECT_EQ(b->esperaAviso(20000), 'C') << salida(1);
    EXPECT_EQ(estado(2, "7"), "abiertas 1, cerradas 1, contador 641");
    EXPECT_EQ(entero(QStringLiteral("SELECT N_Tiquet FROM Tira WHERE Mesa = '10'")), 640);
}

KUZ_INSTANTIATE_DB_TEST(CobroEfectivoRace);

} // namespace cobro_efectivo_tests
