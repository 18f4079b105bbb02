// A day of generated tickets over four departments, one per VAT rate (4 and 10 % with prices
// including VAT, 7 and 21 % without it), read by every report that sums it: each of them reads
// what was charged, to the cent.
#include "charging/CobroEfectivo.h"
#include "charging/DesgloseCobro.h"
#include "charging/DesgloseDocumento.h"
#include "charging/anulacion/AnulaDocumento.h"
#include "charging/cierre/CierreMesa.h"
#include "charging/cierre/CierreMesaCobro.h"
#include "closing/AmbitoCierre.h"
#include "closing/DiaCierre.h"
#include "closing/RecorridoListado.h"
#include "closing/TotalesCierre.h"
#include "closing/exportaciones/CargosBCFCierre.h"
#include "closing/exportaciones/ExportacionDatisa.h"
#include "data/cobro/BasesCobro.h"
#include "data/tira/Totales.h"
#include "fiscal/verifactu/DocumentosVerifactu.h"
#include "stats/listado/CobrosFormaPago.h"
#include "support/EnlaceHotelFalso.h"
#include "support/ParametrosHandheld.h"
#include "support/RegistrosDatisa.h"

#include <QSqlRecord>

#include <deque>
#include <map>
#include <random>

using namespace kuz;
using namespace kuz::closing;
using namespace kuz::test::dia;
using kuz::terminal::Param;
using platform::Importe;
using platform::Status;

namespace dia_generado {

// A payment method as the reports group them over departments.
using Metodo = std::pair<QString, int>; // description trimmed and case-folded, kind
using PorMetodo = std::map<Metodo, Importe>;

using Cifras = test::CifrasDocumento;

// The fixture adds departments 3 and 4 to those of the demo site and gives the test two kinds of
// helper. `cobraMesa` and `anula` drive the program's own charging code and return the number of
// the document it wrote. `metodos`, `porMetodo`, `exportadas` and `registrosBCF` reduce tables,
// totals and export files to maps with like keys, so that one report can be compared with another
// by plain equality.
class DiaGeneradoTest : public SitioDia
{
protected:
    void SetUp() override
    {
        // The base set-up comes first: it keeps the terminal parameters for TearDown to put back
        // and inserts the products. When it skips the test, nothing more may be done here, so the
        // return below comes before any other SQL.
        SitioDia::SetUp();
        if (IsSkipped())
            return;
        // The bar at 21 % on prices without VAT; a terrace at 4 % and a shop at 7 % without
        // VAT, made as the restaurant, with its payment methods.
        sql(QStringLiteral("UPDATE Departamentos SET IdCodIVA = 2, IVA = 21 WHERE "
                           "IdDepartamento = 2"));
        auto fila = db().first(QStringLiteral("SELECT * FROM Departamentos WHERE "
                                              "IdDepartamento = 1"));
        ASSERT_TRUE(fila.ok() && fila->has_value());
        QStringList columnas, valores;
        // The INSERT names whatever columns the table has, so a column added to Departamentos is
        // copied too. Three columns become placeholders and the others name themselves, which
        // makes the SELECT take their values from department 1.
        for (int i = 0; i < (*fila)->count(); ++i) {
            const QString c = (*fila)->fieldName(i);
            columnas << c;
            const QString l = c.toLower();
            valores << (l == u"iddepartamento" ? QStringLiteral("?")
                    : l == u"idcodiva"         ? QStringLiteral("?")
                    : l == u"iva"              ? QStringLiteral("?")
                                               : c);
        }
        // Each tuple is department, rate and whether its prices include VAT. The flag becomes
        // IdCodIVA 1 or 2, and 2 is also what department 2 was given above for prices without VAT.
        for (const auto &[dpto, iva, incluido] : { std::tuple { 3, 4, true }, { 4, 7, false } }) {
            auto r = db().exec(QStringLiteral("INSERT INTO Departamentos (%1) SELECT %2 FROM "
                                              "Departamentos WHERE IdDepartamento = 1")
                                   .arg(columnas.join(u','), valores.join(u',')),
                orden(columnas, dpto, incluido ? 1 : 2, iva));
            ASSERT_TRUE(r.ok()) << r.error().toStdString();
            // The method codes stay those of department 1, so a code drawn later for department 3
            // or 4 is found in `metodos` under that department.
            sql(QStringLiteral("INSERT INTO Formas_Pago (IdDepartamento, IdCodFormaPago, "
                               "Descripcion, Tipo, Codigo_Front, NoActuFront) SELECT %1, "
                               "IdCodFormaPago, Descripcion, Tipo, Codigo_Front, NoActuFront "
                               "FROM Formas_Pago WHERE IdDepartamento = 1")
                    .arg(dpto));
        }
        // The row is deleted before it is inserted, so one value remains whether or not the demo
        // had one. It points into the site's own folder, the same CCS directory that `exportadas`
        // empties and reads.
        sql(QStringLiteral("DELETE FROM Parametros_KUZ WHERE Parametro = 'lGeneraTraspasoCCS'"));
        auto r = db().exec(QStringLiteral("INSERT INTO Parametros_KUZ (IDKuz, Parametro, Valor) "
                                          "VALUES ('1', 'lGeneraTraspasoCCS', ?)"),
            { carpeta.path() + QStringLiteral("/CCS") });
        ASSERT_TRUE(r.ok()) << r.error().toStdString();
        QDir(carpeta.path()).mkpath(QStringLiteral("CCS"));
        // Both rows were copied from department 1 and would still carry its series, so each gets a
        // pair of its own.
        sql(QStringLiteral("UPDATE Departamentos SET SerieFS = 'FS3', SerieFR = 'FR3' WHERE "
                           "IdDepartamento = 3; UPDATE Departamentos SET SerieFS = 'FS4', "
                           "SerieFR = 'FR4' WHERE IdDepartamento = 4"));
        // From here on the hotel postings go to `enlace`, where the test reads them. The TearDown
        // of SitioDia resets the link.
        hotel::InstalaEnlaceHotel(enlace);
        test::parametrosHandheld();
    }

    // The values of the three placeholders in the order their columns come.
    static QVariantList orden(const QStringList &columnas, int dpto, int codIva, int iva)
    {
        // The values must follow the order of the columns in the table, not that of the
        // parameters. If IVA came before IdCodIVA, department 4 would bind 4, 7, 2 and not 4, 2,
        // 7. Walking the same list that built the placeholders keeps the two in step.
        QVariantList v;
        for (const QString &c : columnas) {
            const QString l = c.toLower();
            if (l == u"iddepartamento")
                v << dpto;
            else if (l == u"idcodiva")
                v << codIva;
            else if (l == u"iva")
                v << iva;
        }
        return v;
    }

    // Each department's payment methods by code: description and kind.
    std::map<std::pair<int, int>, Metodo> metodos()
    {
        // The key holds the department as well as the code, since each department has its own
        // list. Trimming and case-folding the description lets the same method of two departments
        // fall under one key when departments are added together. A failed query leaves the map
        // empty, and the `at` calls of the test would then throw.
        std::map<std::pair<int, int>, Metodo> m;
        auto r = db().query(QStringLiteral("SELECT IdDepartamento, IdCodFormaPago, Descripcion, "
                                           "Tipo FROM Formas_Pago"));
        EXPECT_TRUE(r.ok()) << r.error().toStdString();
        if (r.ok())
            for (const QSqlRecord &f : *r)
                m[{ f.value(0).toInt(), f.value(1).toInt() }]
                    = { f.value(2).toString().trimmed().toCaseFolded(), f.value(3).toInt() };
        return m;
    }

    // The figures by method of a walk's totals.
    static PorMetodo porMetodo(const TotalesCierre &t, const DatosDpto &d)
    {
        // The names come from `formasDeTotales` and not straight from `d`, as the summed walks are
        // read through here too and their codes have to be resolved against the totals themselves.
        const DatosDpto formas = formasDeTotales(d, t);
        PorMetodo m;
        for (int s = 0; s < t.slotsUsados(); ++s) {
            const int codigo = t.codigoFormaPago[size_t(s)];
            // Row 3 is the figure of the whole day, the one that can be set against tickets added
            // up without regard to shift.
            const Importe v = t.totalFormaPago[3][size_t(s)];
            // Slots at zero are left out because the expected maps drop theirs: an entry at 0.00
            // on one side alone would break the equality. Amounts are added, not assigned, since
            // two codes may share description and kind.
            if (!v.isZero())
                m[{ formas.descripcion(codigo).trimmed().toCaseFolded(),
                    formas.tipoFormaPago(codigo) }]
                    += v;
        }
        return m;
    }

    // The ticket records of the accounting export of the closed day by department and number.
    std::map<std::pair<int, int>, Cifras> exportadas()
    {
        std::map<std::pair<int, int>, Cifras> leidas;
        // The test calls this once per seed. The export's table and the folder are emptied first,
        // or files written for an earlier seed would be read again as part of this one.
        sql(QStringLiteral("DELETE FROM ExportacionesDatisa"));
        QDir ccs(carpeta.path() + QStringLiteral("/CCS"));
        for (const QString &f : ccs.entryList(QDir::Files))
            ccs.remove(f);
        // The range takes in 2026-12-18, the date that `tiquet` writes on every line it inserts.
        auto hecho = ExportacionDatisa(db(), QDate(2026, 12, 1), QDate(2026, 12, 31));
        EXPECT_TRUE(hecho.ok()) << hecho.error().toStdString();
        for (const QString &f : ccs.entryList(QDir::Files)) {
            QFile fichero(ccs.filePath(f));
            EXPECT_TRUE(fichero.open(QIODevice::ReadOnly));
            for (const auto &[clave, cifras] : test::RegistrosDatisa(fichero.readAll()))
                leidas[clave] = cifras;
        }
        return leidas;
    }

    // How a table is charged: by the charging window, from a handheld, or by the sales
    // screen's one-touch cash key (which pays it all in cash).
    enum class Via { Ventana, Handheld, Tecla };

    // Table 31 of `dpto` with `lineas` (code, price as priced), charged for `total` with `pagos`
    // (method, amount, room, guest) as `via` charges it: its number.
    int cobraMesa(int dpto, const std::vector<std::pair<int, Importe>> &lineas, Importe total,
        const std::vector<std::tuple<int, Importe, QString, QString>> &pagos, Via via)
    {
        // TiraAbierta is emptied so that table 31 holds these lines and no others. Each line is
        // one unit of family 1, so the sum of the prices given is the sum of the table.
        sql(QStringLiteral("DELETE FROM TiraAbierta"));
        int s = 0;
        for (const auto &[codigo, importe] : lineas) {
            auto r = db().exec(
                QStringLiteral("INSERT INTO TiraAbierta (Departamento, Mesa, Secuencia, "
                               "Comensales, Categoria, Codigo, N_Tiquet, Albaran, Camarero, "
                               "Unidades, Importe, Edo, NoAplicaDto, Dto, DtoClub, TipoCargo, "
                               "Moneda, Tarifa) VALUES (?, '31', ?, 2, 1, ?, 0, 0, 1, 1, ?, "
                               "'Abierta', 0, 0, 0, 'A', 'EUR', 'N')"),
                { dpto, ++s, codigo, importe.toVariant() });
            EXPECT_TRUE(r.ok()) << r.error().toStdString();
        }
        // The number of the new document isn't taken from the charge's result but found from the
        // rows it adds to Tira, so the last ID has to be read before charging. All three ways use
        // it.
        const qint64 desde = ultimaFila();
        if (via == Via::Handheld) {
            charging::PagosHandheld h;
            // The handheld sends a fixed set of slots, so the unused ones are filled with "0" and
            // empty texts before the real ones overwrite the first. `pagos` must not be longer
            // than that set; `paga` gives three at most.
            for (auto &p : h)
                p = { QStringLiteral("0"), QStringLiteral("0"), QString(), QString() };
            for (size_t i = 0; i < pagos.size(); ++i)
                h[i] = { QString::number(std::get<0>(pagos[i])), std::get<1>(pagos[i]).toSqlText(),
                    std::get<2>(pagos[i]), std::get<3>(pagos[i]) };
            int comensales = 2;
            Importe cobro = total, dto;
            EXPECT_TRUE(charging::CierraMesaHandheld(
                dpto, 1, QStringLiteral("31"), comensales, cobro, dto, h));
            return documentoTras(desde);
        }
        if (via == Via::Tecla) {
            // This way uses neither `total` nor `pagos`: the key works out the amount from the
            // open table. The caller therefore has to describe the charge as a single cash slot of
            // the full total, or its expectations won't match.
            charging::PeticionEfectivo p;
            p.ctx.departamento = dpto;
            p.ctx.mesa = QStringLiteral("31");
            p.ctx.camarero = 1;
            p.ctx.comensales = 2;
            p.ctx.turno = QStringLiteral("Tarde");
            p.idKuz = QStringLiteral("1");
            charging::GanchosEfectivo g;
            // The printing hook returns an empty list, so the charge runs through without a
            // printer.
            g.imprime = [](const charging::ContextoImpresion &) { return QStringList(); };
            const charging::ResultadoEfectivo r = charging::CobraEfectivo(db(), p, g);
            EXPECT_EQ(r.tipo, charging::ResultadoEfectivo::Cobrado)
                << r.aviso.mensaje.toStdString();
            return documentoTras(desde);
        }
        data::EntradaCierre e;
        e.ctx.departamento = dpto;
        e.ctx.mesa = QStringLiteral("31");
        e.ctx.camarero = 1;
        e.ctx.comensales = 2;
        e.ctx.turno = QStringLiteral("Tarde");
        e.ctx.totalVenta = total;
        charging::LineasMesa fuente(db(), dpto, QStringLiteral("31"));
        // The breakdown is worked out from the open lines of the table first. The payment rows are
        // blanked only after that, so the slots charged are exactly those in `pagos`.
        const auto st = charging::ActualizaDesglose(e.desglose, e.ctx, fuente);
        EXPECT_TRUE(st.ok()) << st.error().toStdString();
        for (auto &f : e.desglose.filas)
            f = {};
        for (size_t i = 0; i < pagos.size(); ++i) {
            charging::FilaCobro &f = e.desglose.filas[i];
            f.codigo = QString::number(std::get<0>(pagos[i]));
            f.importe = std::get<1>(pagos[i]);
            f.habitacion = std::get<2>(pagos[i]);
            f.nombre = std::get<3>(pagos[i]);
            f.abierta = true;
        }
        e.idKuz = QStringLiteral("1");
        e.ganchos = charging::ganchosCobro();
        const data::ResultadoCierre r = charging::CierraMesa(db(), e);
        EXPECT_EQ(r.tipo, data::ResultadoCierre::Cerrado) << r.error.toStdString();
        return documentoTras(desde);
    }

    qint64 ultimaFila()
    {
        // MAX over an empty table is NULL, and COALESCE turns it into 0. Since the search is for
        // IDs greater than this, 0 then takes in every line.
        auto n = db().scalar(QStringLiteral("SELECT COALESCE(MAX(ID), 0) FROM Tira"));
        EXPECT_TRUE(n.ok());
        return n.ok() ? n->toLongLong() : 0;
    }
    // The number of the document whose lines came after line `desde`; 0: none came.
    int documentoTras(qint64 desde)
    {
        // An aggregate gives one row even when nothing matches, and its NULL reads as 0 through
        // `toInt`. MIN gives one number for all the lines of a document, so at most one document
        // may be written between `ultimaFila` and this call: with two, the lower number would come
        // back.
        auto n
            = db().scalar(QStringLiteral("SELECT MIN(N_Tiquet) FROM Tira WHERE ID > ?"), { desde });
        EXPECT_TRUE(n.ok());
        return n.ok() ? n->toInt() : 0;
    }

    // Ticket `numero` of `dpto` cancelled as the documents window asks it: the number of its
    // cancelling document.
    int anula(int dpto, int numero, Importe total)
    {
        // Any line of the ticket would name the document; the first by ID is taken and
        // `ClaveDocumento::de` builds the key from its four columns. If the ticket isn't there the
        // result is 0, which the test's ASSERT_NE stops on.
        auto fila = db().first(QStringLiteral("SELECT Departamento, SerieTicket, N_Tiquet, "
                                              "Albaran FROM Tira WHERE Departamento = ? AND "
                                              "N_Tiquet = ? ORDER BY ID"),
            { dpto, numero });
        EXPECT_TRUE(fila.ok() && fila->has_value());
        if (!fila.ok() || !fila->has_value())
            return 0;
        // Read after the ticket is found and before it is cancelled, so that the lines of the
        // cancelling document are the only ones beyond it.
        const qint64 desde = ultimaFila();
        charging::PeticionAnulacion p;
        p.clave = data::ClaveDocumento::de(**fila);
        p.motivo = QStringLiteral("Cobrada por error");
        p.camarero = 1;
        p.dptoTerminal = dpto;
        auto doc = charging::CargaDocumento(db(), p.clave, total, p.panel);
        EXPECT_TRUE(doc.ok()) << doc.error().toStdString();
        const charging::ResultadoAnulacion r = charging::AnulaDocumento(db(), p);
        EXPECT_EQ(r.estado, charging::EstadoAnulacion::Hecha) << r.aviso.mensaje.toStdString();
        return documentoTras(desde);
    }

    // What a posting tells of the money and the guest, its amounts turned with `vuelto`:
    // "Kind|Hab|Nombre|Invitado|Pax|Importe|Comida|Bebida|Otros".
    static QString apunte(const QString &linea, bool vuelto = false)
    {
        // Only the first nine fields are kept. The tenth is the document number, which differs
        // between a charge and its cancellation, so leaving it in would make every comparison
        // fail. Fields 5 to 8 are the amounts, and those are the ones negated with `vuelto`. An
        // amount that can't be read becomes minus the largest one, which shows up as a mismatch
        // instead of passing as zero.
        QStringList c = linea.split(u'|').mid(0, 9);
        if (vuelto)
            for (int i = 5; i < c.size(); ++i)
                c[i] = (-Importe::fromText(QString(c[i]).replace(u',', u'.'))
                             .valueOr(Importe::max()))
                           .toString();
        return c.join(u'|');
    }

    // The front office's ticket records of the day's Zs by department and number.
    std::map<std::pair<int, int>, Cifras> registrosBCF()
    {
        std::map<std::pair<int, int>, Cifras> leidas;
        // The queue also receives the summaries of tables charged or cancelled at the terminal, so
        // it is emptied to hold nothing but what the Zs generate below.
        sql(QStringLiteral("DELETE FROM OperacionesCargosBCF"));
        auto zs = db().query(QStringLiteral("SELECT DISTINCT Z, Departamento, FechaHotel FROM "
                                            "TiraZ"));
        EXPECT_TRUE(zs.ok()) << zs.error().toStdString();
        if (!zs.ok())
            return leidas;
        // The records are made Z by Z, so the day has to be closed before this is called: with
        // TiraZ empty there is nothing to generate and the map comes back empty.
        for (const QSqlRecord &f : *zs) {
            const Status st = GeneraFicheroBCFCierre(
                db(), { f.value(0).toInt(), f.value(1).toInt(), f.value(2).toDate() });
            EXPECT_TRUE(st.ok()) << st.error().toStdString();
        }
        auto r = db().query(QStringLiteral(
            "SELECT DEPARTFECH, FACTURA, BRUTO, IVA, TOTAL FROM OperacionesCargosBCF"));
        EXPECT_TRUE(r.ok()) << r.error().toStdString();
        if (!r.ok())
            return leidas;
        // Amounts take the text form of the accounting export, so both sets of records can be
        // compared with the same expected figures. One that can't be read becomes the largest
        // amount and fails the comparison.
        auto texto = [](const QVariant &v) {
            return ImporteDatisa(Importe::fromVariant(v).valueOr(Importe::max()));
        };
        // The department is the first two characters of DEPARTFECH. BRUTO is compared with the
        // taxable base, so here it is the amount before VAT, and TOTAL the one paid.
        for (const QSqlRecord &f : *r)
            leidas[{ f.value(0).toString().left(2).toInt(), f.value(1).toInt() }]
                = { texto(f.value(2)), texto(f.value(3)), texto(f.value(4)) };
        return leidas;
    }

    // The fixture shares ownership with the hotel link it installs, so the test can read
    // `apuntes`, clear them and switch `resumenReal` while the program posts to the same object.
    std::shared_ptr<test::EnlaceHotelFalso> enlace = std::make_shared<test::EnlaceHotelFalso>();
};
KUZ_INSTANTIATE_DB_TEST(DiaGeneradoTest);

// A ticket as it was charged: its department, number and slots (method, gross).
struct Cobrado
{
    // A cancellation is an entry of its own, with the cancelling document's number and the amounts
    // negated, so a cancelled charge adds up to zero by method without being removed.
    int dpto = 0, numero = 0;
    std::vector<std::pair<int, Importe>> pagos;
};

// For a few fixed seeds, a day over the four departments and the three shifts: dishes, waters,
// set menus, service and options at any price, two waiters, credit notes, 10 % discounts, one to
// three slots of cash, cards, rooms or invitations, and a divided table. Every report reads
// what was charged: each method in the X and the Z as the tickets; food + drink + other as
// "Totales" in every report; the waiters' Xs add up to their department's X and the summed X to
// the departments'; every listing of past closings, single and summed, reads what the Zs read;
// "Ventas Por Forma de Pago" each method as the Xs; the accounting export each document's base
// and VAT as its fiscal record; each posting of the Z its slot's net, its shares adding up to it.
TEST_P(DiaGeneradoTest, EveryReportOfTheDayReadsWhatWasCharged)
{
    const char *const turnos[] = { "Mañana", "Tarde", "Noche" };
    const std::vector<int> departamentos { 1, 2, 3, 4 };
    const std::map<std::pair<int, int>, Metodo> formas = metodos();
    Param.lCheckFront = QStringLiteral("1");
    // mt19937 gives the same sequence for the same seed on every platform, so a failing seed can
    // be run again as it was. All the draws come from that one sequence: adding, removing or
    // moving one changes everything generated after it.
    for (const unsigned semilla : { 7u, 142u, 2026u }) {
        SCOPED_TRACE(semilla);
        // Lines, closed lines and charges of the previous seed are removed, as the listings
        // further down read every past closing and would otherwise count both days.
        sql(QStringLiteral("DELETE FROM Tira; DELETE FROM TiraZ; DELETE FROM "
                           "OperacionesCargosFront"));
        enlace->apuntes.clear();
        std::mt19937 azar(semilla);
        // Both ends are included: `entre(0, 5) == 0` holds about once in six. Plain modulo is used
        // on the generator's output because the results of the standard distributions may differ
        // between libraries.
        auto entre = [&](int a, int b) { return a + int(azar() % unsigned(b - a + 1)); };
        // `Linea` and `Pago` hold bare pointers to characters, so the texts must outlive them. A
        // deque leaves its existing elements in place when it grows at the end, and it lives as
        // long as the day of its seed.
        std::deque<QByteArray> textos; // what the lines and slots point to
        auto texto
            = [&](Importe i) { return textos.emplace_back(i.toString(2).toLatin1()).constData(); };
        auto centimos = [](qint64 c) { return Importe::fromUnits(c * (Importe::kEscala / 100)); };
        // A factor above 1 means that prices include VAT, and it is the divisor that takes it out
        // (1.1 at 10 %). Otherwise it is the bare rate (0.21 at 21 %). That is why the divisor is
        // written `f > 1 ? f : 1 + f` throughout the test.
        std::map<int, double> factores;
        for (const int d : departamentos)
            factores[d] = data::DevuelveIva(d, false).valueOr(-1);
        // The method codes that may be drawn in each department. Departments 3 and 4 have the five
        // of department 1, from which SetUp copied them.
        const std::map<int, std::vector<int>> usables = { { 1, { 1, 2, 3, 4, 5 } },
            { 2, { 1, 2, 3, 4 } }, { 3, { 1, 2, 3, 4, 5 } }, { 4, { 1, 2, 3, 4, 5 } } };
        std::vector<Cobrado> cobrados;
        // The total in one to three slots of the department's methods.
        auto paga = [&](int dpto, Importe total) {
            std::vector<Pago> pagos;
            const int nPagos = entre(1, 3);
            // The split is done in whole cents and the last slot takes what is left, so the slots
            // add up to the total exactly. For 10.00 in two slots with a draw of 3, the first
            // takes 1000 * 3 / 10 = 300 cents and the last 700. The same works for negative
            // totals. A method may come up twice in one ticket, and a slot of a very small amount
            // may be 0.
            qint64 queda = total.units() / (Importe::kEscala / 100);
            for (int k = 0; k < nPagos; ++k) {
                const qint64 c = k + 1 == nPagos ? queda : queda * entre(1, 9) / 10;
                const auto &f = usables.at(dpto);
                pagos.push_back({ f[size_t(entre(0, int(f.size()) - 1))], texto(centimos(c)) });
                queda -= c;
            }
            return pagos;
        };
        auto anota = [&](int dpto, int numero, const std::vector<Pago> &pagos) {
            Cobrado c { dpto, numero, {} };
            for (const Pago &p : pagos)
                c.pagos.push_back({ p.forma, test::eur(p.bruto) });
            cobrados.push_back(std::move(c));
        };
        // The first ticket is 101 and the count runs on across the departments, so among the
        // inserted tickets the number alone identifies one. The check of the Z's postings relies
        // on both things.
        int numero = 100;
        for (const int dpto : departamentos) {
            const double f = factores[dpto];
            for (int n = 0; n < 10; ++n) {
                const QString turno = QString::fromUtf8(turnos[entre(0, 2)]);
                // A credit note has negative units and positive prices. The sign is drawn once per
                // ticket, so its lines and its payments all go the same way.
                const int signo = entre(0, 5) == 0 ? -1 : 1;
                const int dto = entre(0, 4) == 0 ? 10 : 0;
                std::vector<Linea> lineas;
                Importe suma; // the lines as priced
                for (int k = entre(1, 4); k > 0; --k) {
                    const int codigo
                        = std::array { kPlato, kAgua, kMenu, kServicio }[size_t(entre(0, 3))];
                    const double unidades = signo * entre(1, 3);
                    const Importe precio = centimos(entre(10, 3000));
                    const int camarero = entre(1, 2);
                    lineas.push_back({ codigo, unidades, texto(precio), 1, "", camarero });
                    suma += precio.multiplica(unidades, 2);
                    if (codigo == kPlato && entre(0, 2) == 0) {
                        // An option has neither code nor family, only a text, and comes right
                        // after its dish with the same units and waiter. Its price is part of what
                        // is charged, so it is added to the sum.
                        const Importe extra = centimos(entre(50, 400));
                        lineas.push_back({ 0, unidades, texto(extra), 0, "*Con foie*", camarero });
                        suma += extra.multiplica(unidades, 2);
                    }
                }
                // What the ticket charged: its lines with VAT, less the discount.
                const Importe bruto = f > 1 ? suma : suma.multiplica(1 + f, 2);
                const Importe total = bruto - bruto.porcentaje(dto).redondea(2);
                const auto pagos = paga(dpto, total);
                tiquet(dpto, ++numero, lineas, pagos, QString(), dto, turno);
                anota(dpto, numero, pagos);
            }
        }
        // The restaurant's table 40 less 10 %, split in two to four parts.
        {
            std::vector<Linea> mesa;
            Importe total;
            for (int k = entre(2, 5); k > 0; --k) {
                const int codigo
                    = std::array { kPlato, kAgua, kMenu, kServicio }[size_t(entre(0, 3))];
                const Importe precio = centimos(entre(10, 3000));
                mesa.push_back({ codigo, 1, texto(precio), 1, "", entre(1, 2) });
                total += precio;
            }
            // A line of minus the whole total brings the table's own ticket to zero, hence its
            // single cash slot of 0. The money is in the tickets of the parts.
            mesa.push_back({ kParte, 1, texto(-total), kFamiliaParte });
            tiquet(1, ++numero, mesa, { { 1, "0" } }, QStringLiteral("40"), 10);
            anota(1, numero, { { 1, "0" } });
            // The discount is taken here once, and the tickets of the parts then go without one.
            // If they carried it too, it would be applied twice.
            const Importe cobro = total - total.porcentaje(10).redondea(2);
            const int partes = entre(2, 4);
            const Importe parte = cobro.divide(partes, 2);
            for (int i = 1; i <= partes; ++i) {
                // The last part takes the remainder, so the rounding of the division is not lost:
                // 10.00 in three is 3.33, 3.33 and 3.34.
                const Importe esta = i < partes ? parte : cobro - parte * (partes - 1);
                const std::vector<Pago> pagos { { entre(1, 2), texto(esta) } };
                tiquet(1, ++numero, { { kParte, 1, texto(esta), kFamiliaParte } }, pagos,
                    QStringLiteral("40%1").arg(i));
                anota(1, numero, pagos);
            }
        }
        // Tables charged at the terminal (cash, cards, rooms, invitations) in the departments
        // at 10 %, 21 % and 4 %, from a handheld and by the one-touch cash key in those whose
        // prices include VAT, some cancelled: each cancellation posts back minus what its
        // charge posted.
        for (int m = 0; m < 8; ++m) {
            const int dpto = std::array { 1, 2, 3 }[size_t(entre(0, 2))];
            const Via via = dpto == 2
                ? Via::Ventana
                : std::array { Via::Ventana, Via::Handheld, Via::Tecla }[size_t(entre(0, 2))];
            SCOPED_TRACE(testing::Message() << "table " << m << " of " << dpto);
            const double f = factores[dpto];
            std::vector<std::pair<int, Importe>> lineas;
            Importe suma;
            for (int k = entre(1, 3); k > 0; --k) {
                const int codigo = std::array { kPlato, kAgua, kMenu }[size_t(entre(0, 2))];
                lineas.push_back({ codigo, centimos(entre(10, 3000)) });
                suma += lineas.back().second;
            }
            const Importe total = f > 1 ? suma : suma.multiplica(1 + f, 2);
            std::vector<std::tuple<int, Importe, QString, QString>> pagos;
            // The cash key pays everything in one go, so its slot is written here by hand instead
            // of drawn with `paga`: that is the charge that will be expected in every report.
            const std::vector<Pago> tipados
                = via == Via::Tecla ? std::vector<Pago> { { 1, texto(total) } } : paga(dpto, total);
            for (const Pago &p : tipados) {
                // The kind decides what else a slot needs: kind 2 goes to a room and takes room
                // and guest, kind 3 is an invitation and takes who invites, and kinds 0 and 1,
                // cash and cards, take neither.
                const int tipo = formas.at({ dpto, p.forma }).second;
                const QString hab = tipo == 2 ? QStringLiteral("101")
                    : tipo == 3               ? QStringLiteral("1")
                                              : QString();
                const QString nombre = tipo == 2 ? QStringLiteral("GARCIA")
                    : tipo == 3                  ? QStringLiteral("Dirección")
                                                 : QString();
                // Slots drawn at zero are not sent, so the expected summaries and postings are
                // built from the same slots that are really charged.
                if (!test::eur(p.bruto).isZero())
                    pagos.push_back({ p.forma, test::eur(p.bruto), hab, nombre });
            }
            // `apuntes` keeps growing from table to table. This position and the one taken before
            // the cancellation mark off the postings that belong to this charge.
            const qsizetype antes = enlace->apuntes.size();
            // The ticket summaries queued for the hotel, one per cash or card slot.
            sql(QStringLiteral("DELETE FROM OperacionesCargosBCF"));
            // These switches are on only while the charge runs, and again while the cancellation
            // does. They go back before the assertion that follows, which would leave the test at
            // once and keep them on.
            Param.lAlmacen = QStringLiteral("1");
            Param.lActivaconexionLobcargoBBDD = 1;
            enlace->resumenReal = true;
            const int n = cobraMesa(dpto, lineas, total, pagos, via);
            enlace->resumenReal = false;
            Param.lAlmacen = QStringLiteral("0");
            Param.lActivaconexionLobcargoBBDD = 0;
            ASSERT_NE(n, 0);
            // Each slot's share of the ticket's base, the slots adding up to it.
            QStringList resumenes, ticket;
            std::vector<Importe> conIva;
            for (const auto &p : pagos)
                conIva.push_back(std::get<1>(p));
            // All the slots go in, rooms and invitations too, because the base is shared out over
            // the whole ticket; those that queue no summary are filtered out afterwards. The VAT
            // is each slot's gross less its base, so the two always add up to what was paid.
            const std::vector<Importe> bases
                = data::BasesDeSlots(conIva, -1, Importe(), f > 1 ? f : 1 + f);
            for (size_t k = 0; k < pagos.size(); ++k)
                if (const int tipo = formas.at({ dpto, std::get<0>(pagos[k]) }).second;
                    tipo == 0 || tipo == 1)
                    ticket << QStringList { bases[k].toString(), (conIva[k] - bases[k]).toString(),
                        conIva[k].toString() }
                                  .join(u'|');
            // "Base|IVA|Total" per queued summary, turned with `vuelto`.
            const auto encolados = [&](bool vuelto) {
                // Ordering by ID gives the summaries in the order they were queued, which has to
                // be that of the slots, since the texts are compared line by line.
                QStringList v;
                auto filas = db().query(QStringLiteral("SELECT BRUTO, IVA, TOTAL FROM "
                                                       "OperacionesCargosBCF ORDER BY ID"));
                EXPECT_TRUE(filas.ok()) << filas.error().toStdString();
                for (const QSqlRecord &r : filas.valueOr({})) {
                    QStringList c;
                    for (int i = 0; i < 3; ++i) {
                        const Importe x = Importe::fromVariant(r.value(i)).valueOr(Importe::max());
                        c << (vuelto ? -x : x).toString();
                    }
                    v << c.join(u'|');
                }
                return v;
            };
            // Kept in a variable because the queue is emptied before the cancellation, whose
            // summaries are then compared with these.
            resumenes = encolados(false);
            EXPECT_EQ(resumenes.join(u'\n').toStdString(), ticket.join(u'\n').toStdString());
            std::vector<Pago> cargados;
            for (const auto &p : pagos)
                cargados.push_back({ std::get<0>(p), texto(std::get<1>(p)) });
            anota(dpto, n, cargados);
            // About one table in three stays charged, so the reports meet both charges that stand
            // and charges that were cancelled.
            if (entre(0, 2) == 0)
                continue;
            const qsizetype cobro = enlace->apuntes.size();
            sql(QStringLiteral("DELETE FROM OperacionesCargosBCF"));
            Param.lAlmacen = QStringLiteral("1");
            Param.lActivaconexionLobcargoBBDD = 1;
            enlace->resumenReal = true;
            const int abono = anula(dpto, n, total);
            enlace->resumenReal = false;
            Param.lAlmacen = QStringLiteral("0");
            Param.lActivaconexionLobcargoBBDD = 0;
            ASSERT_NE(abono, 0);
            // Each cancellation's summaries are minus its charge's, one for one.
            EXPECT_EQ(
                encolados(true).join(u'\n').toStdString(), resumenes.join(u'\n').toStdString());
            // The cancelling document is expected to give back the same methods with the same
            // amounts negated, under its own number.
            std::vector<Pago> vueltos;
            for (const auto &p : pagos)
                vueltos.push_back({ std::get<0>(p), texto(-std::get<1>(p)) });
            anota(dpto, abono, vueltos);
            QStringList esperados, hechos;
            // The first range is what the charge posted, turned round, and the second, from
            // `cobro` to the end, what the cancellation posted. Order counts: the first posting of
            // one has to answer to the first of the other.
            for (const QString &a : enlace->apuntes.mid(antes, cobro - antes))
                esperados << apunte(a, true);
            for (const QString &a : enlace->apuntes.mid(cobro))
                hechos << apunte(a);
            EXPECT_EQ(hechos.join(u'\n').toStdString(), esperados.join(u'\n').toStdString());
        }

        // What the tickets charged by department and method.
        std::map<int, PorMetodo> cobrado;
        for (const Cobrado &c : cobrados)
            for (const auto &[forma, importe] : c.pagos)
                if (!importe.isZero())
                    cobrado[c.dpto][formas.at({ c.dpto, forma })] += importe;
        // A method whose charges were all cancelled adds up to 0.00 and is removed, because
        // `porMetodo` doesn't list methods at zero.
        for (auto &[d, m] : cobrado)
            std::erase_if(m, [](const auto &e) { return e.second.isZero(); });

        // Each department's X as its walk leaves it, and as printed.
        std::map<int, std::pair<DatosDpto, TotalesCierre>> x;
        // One walk serves every department: `datos` loads the department it is asked for, and
        // `fin` files the finished totals in `x` under its number. The totals are kept because the
        // summed X and the listings are compared with them later.
        RecorridoCierre r = recorridoCierre();
        r.datos = [&](int d) { return leeDatosDpto(db(), d); };
        r.fin = [&](const DatosDpto &d, const TotalesCierre &t, const auto &) {
            x[d.departamento] = { d, t };
            return Status();
        };
        // For each shift, food, drink and other must add up to what was charged in it. Checking
        // shift by shift catches an amount placed in the wrong one, which the day's total would
        // hide.
        auto cuadra = [](const TotalesCierre &t, const DatosDpto &d) {
            const auto cobradoT = cobradoTurno(t, d);
            for (size_t k = 0; k < size_t(kTurnos); ++k)
                EXPECT_EQ(t.comida[k] + t.bebida[k] + t.otros[k], cobradoT[k]) << "shift " << k;
        };
        std::map<int, std::map<QString, QStringList>> impresas;
        PorMetodo todos;
        // All the Xs are taken before the first Z below, as the Z closes the lines that they read.
        for (const int dpto : departamentos) {
            SCOPED_TRACE(dpto);
            FiltroCierre f;
            f.departamento = dpto;
            auto lineas = seleccionaLineas(db(), f, false, false);
            ASSERT_TRUE(lineas.ok()) << lineas.error().toStdString();
            ASSERT_TRUE(recorreLineas(*lineas, r).ok());
            cuadra(x[dpto].second, x[dpto].first);
            EXPECT_EQ(porMetodo(x[dpto].second, x[dpto].first), cobrado[dpto]);
            for (const auto &[m, v] : cobrado[dpto])
                todos[m] += v;
            impresas[dpto] = cierre(dpto);
            sumanTotales(impresas[dpto]);

            // The waiters' Xs add up to it row by row, each adding up to its own total.
            std::map<QString, Importe> porFilas;
            PeticionCierre p = peticion(false);
            p.departamento = dpto;
            p.porCamarero = true;
            // With this parameter on, the closing prints one job per waiter, which is why
            // `informes` is called directly: `cierre` expects a single one.
            Param.lCierrexCamarero = QStringLiteral("1");
            const auto camareros = informes(p);
            Param.lCierrexCamarero = QStringLiteral("0");
            for (const auto &camarero : camareros) {
                sumanTotales(camarero);
                for (const auto &[fila, valores] : camarero)
                    if (valores.size() >= 4 && valores[3].contains(u',') && fila != u"Comida"
                        && fila != u"Bebida" && fila != u"Otros" && fila != u"Total") {
                        auto v = Importe::fromText(QString(valores[3]).replace(u',', u'.'));
                        if (v.ok())
                            porFilas[fila] += *v;
                    }
            }
            for (const auto &[fila, valor] : porFilas) {
                SCOPED_TRACE(fila.toStdString());
                ASSERT_TRUE(impresas[dpto].contains(fila));
                EXPECT_EQ(valor.toString(2).replace(u'.', u','), impresas[dpto].at(fila)[3]);
            }
        }

        // The summed X: each method as the departments', the shares as their sum.
        auto filtro = filtroTodosDptos(peticion(false, true));
        ASSERT_TRUE(filtro.ok());
        auto todas = seleccionaLineas(db(), *filtro, false, true);
        ASSERT_TRUE(todas.ok()) << todas.error().toStdString();
        RecorridoCierre sumado = recorridoSumado();
        // The walk of all departments loads their data the same way as the single ones, so a
        // difference between the two can only come from the summing.
        sumado.datos = r.datos;
        std::pair<DatosDpto, TotalesCierre> suma;
        sumado.fin = [&](const DatosDpto &d, const TotalesCierre &t, const auto &) {
            suma = { d, t };
            return Status();
        };
        ASSERT_TRUE(recorreLineas(*todas, sumado).ok());
        cuadra(suma.second, suma.first);
        EXPECT_EQ(porMetodo(suma.second, suma.first), todos);
        std::array<Importe, kTurnos> comida {}, bebida {}, otros {};
        // The expected shares are the departments' own figures added up by shift, and they are
        // compared exactly, without a margin of a cent for rounding the summed amounts anew.
        for (const auto &[dpto, t] : x)
            for (size_t k = 0; k < size_t(kTurnos); ++k) {
                comida[k] += t.second.comida[k];
                bebida[k] += t.second.bebida[k];
                otros[k] += t.second.otros[k];
            }
        EXPECT_EQ(suma.second.comida, comida);
        EXPECT_EQ(suma.second.bebida, bebida);
        EXPECT_EQ(suma.second.otros, otros);
        // The parameter makes the X of all departments come out as one report, the single job that
        // `cierre` expects.
        Param.lCierreXAcumuladoTodosDptos = 1;
        sumanTotales(cierre(1, false, true));
        Param.lCierreXAcumuladoTodosDptos = 0;

        // The Zs print what the Xs printed, and post each cash or card slot of the tickets not
        // posted at their charge at its net, its shares adding up to it.
        enlace->apuntes.clear();
        for (const int dpto : departamentos) {
            SCOPED_TRACE(dpto);
            const auto z = cierre(dpto, true);
            for (const char *fila : { "Comida", "Bebida", "Otros", "Totales", "Efectivo" })
                EXPECT_EQ(dia(z, fila), dia(impresas[dpto], fila)) << fila;
            for (const auto &[clave, valores] : impresas[dpto])
                if (valores.size() == 5 && valores[3].contains(u',')) {
                    ASSERT_TRUE(z.contains(clave)) << clave.toStdString();
                    EXPECT_EQ(z.at(clave), valores) << clave.toStdString();
                }
        }
        std::map<int, Importe> netos; // by ticket (numbered across the departments)
        for (const Cobrado &c : cobrados)
            for (const auto &[forma, importe] : c.pagos) {
                const int tipo = formas.at({ c.dpto, forma }).second;
                // Only numbers above 100 are expected, those of the tickets written straight into
                // Tira. Documents charged at the terminal were posted then, and they are told
                // apart by their number alone.
                if ((tipo == 0 || tipo == 1) && !importe.isZero() && c.numero > 100) {
                    const double f = factores[c.dpto];
                    // Each slot is taken to its net and rounded before adding, as the postings go
                    // slot by slot. At 10 %, two slots of 5.00 make 4.55 + 4.55 = 9.10, while
                    // 10.00 in one go would make 9.09.
                    netos[c.numero] += importe.divide(f > 1 ? f : 1 + f).redondea(2);
                }
            }
        std::map<int, Importe> posteados;
        for (const QString &a : enlace->apuntes) {
            const QStringList c = a.split(u'|');
            ASSERT_EQ(c.size(), 12) << a.toStdString();
            auto v = [&](int i) {
                return Importe::fromText(QString(c[i]).replace(u',', u'.')).valueOr(Importe::max());
            };
            // Fields 6, 7 and 8 are food, drink and other, and field 5 is the amount posted: no
            // cent may be lost in sharing it out. Field 9 below is the number of the ticket.
            EXPECT_EQ(v(6) + v(7) + v(8), v(5)) << a.toStdString();
            if (c[9].toInt() > 100)
                posteados[c[9].toInt()] += v(5);
        }
        // Tickets that come to nothing are removed on both sides, since one side may have an entry
        // at zero where the other has none.
        std::erase_if(netos, [](const auto &e) { return e.second.isZero(); });
        std::erase_if(posteados, [](const auto &e) { return e.second.isZero(); });
        EXPECT_EQ(posteados, netos);

        // The listings of the closed day, single and summed, read what the Zs read.
        for (const bool enUno : { false, true }) {
            SCOPED_TRACE(enUno);
            auto listado = test::dia::listadosCerrados(db(), enUno);
            if (enUno) {
                const auto &l = listado[0];
                EXPECT_EQ(porMetodo(l.second, l.first), todos);
                EXPECT_EQ(l.second.comida, comida);
                EXPECT_EQ(l.second.bebida, bebida);
                EXPECT_EQ(l.second.otros, otros);
                continue;
            }
            for (const int dpto : departamentos) {
                SCOPED_TRACE(dpto);
                const auto &l = listado[dpto];
                const TotalesCierre &t = x[dpto].second;
                EXPECT_EQ(porMetodo(l.second, l.first), cobrado[dpto]);
                EXPECT_EQ(l.second.comida, t.comida);
                EXPECT_EQ(l.second.bebida, t.bebida);
                EXPECT_EQ(l.second.otros, t.otros);
            }
        }

        // "Ventas Por Forma de Pago" with VAT: each method as the Xs.
        {
            auto leidas = stats::CobrosFormaPago::lee(db(), 1);
            ASSERT_TRUE(leidas.ok()) << leidas.error().toStdString();
            stats::CobrosFormaPago *cobros = &leidas.value();
            for (const int dpto : departamentos)
                ASSERT_TRUE(cobros->anadeDepartamento(db(), dpto).ok());
            auto filas = stats::CobrosFormaPago::tiquets(db(), {}, true, false);
            ASSERT_TRUE(filas.ok()) << filas.error().toStdString();
            for (const stats::FilaCobro &f : *filas)
                cobros->suma(f);
            PorMetodo leido;
            for (size_t i = 0; i < cobros->formas().size(); ++i)
                if (!cobros->cifras(i).euros.isZero())
                    leido[{ cobros->formas()[i].descripcion.trimmed().toCaseFolded(),
                        cobros->formas()[i].tipo }]
                        += cobros->cifras(i).euros;
            EXPECT_EQ(leido, todos);
        }

        // The accounting export and the front office's ticket records: each document's base
        // and VAT as its fiscal record, its total as paid.
        const auto exportadasHoy = exportadas();
        EXPECT_FALSE(exportadasHoy.empty());
        std::map<std::pair<int, int>, Cifras> declaradas;
        // The expected base and VAT are worked out on the whole amount paid, all slots together,
        // because the export and the fiscal record have one entry per document and not one per
        // slot.
        for (const Cobrado &c : cobrados) {
            Importe pagado;
            for (const auto &p : c.pagos)
                pagado += p.second;
            const auto cf = fiscal::verifactu::CalculaCifras(pagado, Importe(), factores[c.dpto]);
            declaradas[{ c.dpto, c.numero }]
                = { ImporteDatisa(cf.taxBase), ImporteDatisa(cf.taxAmount), ImporteDatisa(pagado) };
        }
        // The loop goes from the exported records to the tickets, so it would pass without
        // checking anything if there were none. The check above that the map isn't empty rules
        // that out, and the records of the front office get the same one.
        for (const auto &[clave, cifras] : exportadasHoy) {
            SCOPED_TRACE(testing::Message() << clave.first << '/' << clave.second);
            ASSERT_TRUE(declaradas.contains(clave));
            EXPECT_EQ(cifras, declaradas.at(clave));
        }
        const auto registros = registrosBCF();
        EXPECT_FALSE(registros.empty());
        for (const auto &[clave, cifras] : registros) {
            SCOPED_TRACE(testing::Message() << "BCF " << clave.first << '/' << clave.second);
            ASSERT_TRUE(declaradas.contains(clave));
            EXPECT_EQ(cifras, declaradas.at(clave));
        }
        // A failed seed ends the test, so its messages are not buried under those of the seeds
        // after it.
        if (HasFailure())
            return;
    }
}

} // namespace dia_generado
