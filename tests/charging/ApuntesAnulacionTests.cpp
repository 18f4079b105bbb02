// A closed document's cancellation against what its charge posted to the front office: the
// same postings slot by slot with their signs turned, and nothing where the charge posted
// nothing, whether the table was charged in the charging window, with the one-touch cash key or
// from a handheld.
#include "charging/MesaDemo31.h"
#include "support/CreaDbf.h"

namespace apuntes_anulacion_tests {

using namespace kuz;
using namespace kuz::terminal;
using namespace kuz::charging;
using data::ClaveDocumento;
using platform::Clock;
using platform::Importe;
using test::eur;
using test::t;

using test::apunte;
using test::Pago;

class ApuntesAnulacion : public test::MesaDemo31
{
};

// Paid 20,00 to room 101 and 10,00 by Visa, the charge posts food 20,00 and drink 10,00 over
// the two: its cancellation takes back exactly those, not shares worked out again. Invited with a
// method that does not post, neither the charge nor its cancellation posts anything, from the
// terminal and from a handheld alike; an invitation that posts is taken back under its whole entry
// and authoriser.
TEST_P(ApuntesAnulacion, ACancellationPostsBackExactlyWhatItsChargePosted)
{
    enum Cobro { Ventana, Tecla, Handheld };
    struct Caso
    {
        const char *nombre;
        Cobro cobro;
        bool invitacionApunta; // the invitation method posts
        std::vector<Pago> pagos;
        QStringList cargos; // what the charge posts
        // The hotel already holds the ticket's postings (a row of the posting log under its
        // number): the charge posts nothing more, and the cancellation takes back these.
        QStringList yaApuntados = {};
    };
    const Caso casos[] = {
        { "room and card at the terminal", Ventana, false,
            { { "4", "20,00", "101", "GARCIA" }, { "2", "10,00" } },
            { "Cargo|101|GARCIA||2|20,00|13,33|6,67|0,00", "Cargo|VIS|||0|10,00|6,67|3,33|0,00" } },
        { "invited at the terminal", Ventana, false, { { "5", "30,00", "1", "Dirección" } }, {} },
        { "invited and posted at the terminal", Ventana, true,
            { { "5", "30,00", "1", "Dirección" } },
            { "Invitacion|1| |Dirección|2|30,00|20,00|10,00|0,00" } },
        { "room and card already in the posting log", Ventana, false,
            { { "4", "20,00", "101", "GARCIA" }, { "2", "10,00" } }, {},
            { "Cargo|101|GARCIA||2|20,00|13,33|6,67|0,00", "Cargo|VIS|||0|10,00|6,67|3,33|0,00" } },
        { "cash at the one-touch key", Tecla, false, {},
            { "Cargo|EFE|||2|30,00|20,00|10,00|0,00" } },
        { "room and card from a handheld", Handheld, false,
            { { "4", "20,00", "101", "GARCIA" }, { "2", "10,00" } },
            { "Cargo|101|GARCIA||2|20,00|13,33|6,67|0,00", "Cargo|VIS|||0|10,00|6,67|3,33|0,00" } },
        { "invited from a handheld", Handheld, false, { { "5", "30,00", "1", "Dirección" } }, {} },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        sql(QStringLiteral("DELETE FROM Tira; DELETE FROM TiraAbierta; UPDATE Formas_Pago SET "
                           "NoActuFront = %1 WHERE IdDepartamento = 1 AND IdCodFormaPago = 5")
                .arg(c.invitacionApunta ? 0 : 1));
        enlace->apuntes.clear();
        mesa();
        Param.lCompruebaCargadoPMS = c.yaApuntados.isEmpty() ? 0 : 1;
        if (!c.yaApuntados.isEmpty())
            sql(QStringLiteral("INSERT INTO OperacionesCargosFront (Dpto, Ticket, Hab) SELECT 1, "
                               "Tiquet, '101' FROM Departamentos WHERE IdDepartamento = 1"));
        if (c.cobro == Handheld)
            cobraHandheld(c.pagos);
        else if (c.cobro == Tecla)
            cobraTecla();
        else
            cobraVentana(c.pagos);
        EXPECT_EQ(t(apuntes().join(u'\n')), t(c.cargos.join(u'\n')));

        const qsizetype n = enlace->apuntes.size();
        anula();
        QStringList esperados;
        for (const QString &a : c.yaApuntados.isEmpty() ? c.cargos : c.yaApuntados)
            esperados << apunte(a, true);
        EXPECT_EQ(t(apuntes(n).join(u'\n')), t(esperados.join(u'\n')));
    }
}

// Paid again all by Visa, the modification takes back exactly what the charge posted, by the
// hidden key's modification and by the browser's edit alike; the new document's cancellation
// then takes back exactly what the modification posted for it.
TEST_P(ApuntesAnulacion, AModificationAndItsNewDocumentPostBackWhatWasPosted)
{
    for (const bool edicion : { false, true }) {
        SCOPED_TRACE(edicion ? "the browser's edit" : "the hidden key");
        sql(QStringLiteral("DELETE FROM Tira; DELETE FROM TiraAbierta"));
        enlace->apuntes.clear();
        mesa();
        cobraVentana({ { "4", "20,00", "101", "GARCIA" }, { "2", "10,00" } });
        const QStringList cargos = apuntes(0, true);
        ASSERT_EQ(cargos.size(), 2);

        const ResultadoModificacion m = ModificaSinFiscal(db(), modificacionEn(db(), edicion));
        ASSERT_EQ(m.estado, EstadoAnulacion::Hecha) << t(m.aviso.mensaje);
        const QStringList modificacion = apuntes(2);
        ASSERT_EQ(modificacion.size(), 3) << t(modificacion.join(u'\n'));
        EXPECT_EQ(t(modificacion.mid(0, 2).join(u'\n')), t(cargos.join(u'\n')));

        const qsizetype n = enlace->apuntes.size();
        anula(ClaveDocumento { 1, m.nuevo.serie, m.nuevo.numero, 0 });
        EXPECT_EQ(t(apuntes(n).join(u'\n')), t(apuntes(n - 1, true).mid(0, 1).join(u'\n')));
    }
}

// The stock records queued for the hotel (OperacionesCargosBLI, OperacionesCargosBCF) after row
// `desde`: "BLI|Plato|Cantidad|PVP|Importe" and "BCF|Hab|Forma|Bruto|IVA|Total", sorted; `vuelto`
// turns the amounts.
struct RegistrosAlmacen
{
    qint64 bli = 0, bcf = 0;
};

QStringList vueltos(QStringList l)
{
    for (QString &r : l) {
        QStringList c = r.split(u'|');
        for (qsizetype i = c[0] == QLatin1String("BLI") ? 2 : 3; i < c.size(); ++i)
            c[i] = (-eur(qPrintable(c[i]))).toString();
        r = c.join(u'|');
    }
    l.sort();
    return l;
}

// `todos` less one of each of `estos`.
QStringList sinEstos(QStringList todos, const QStringList &estos)
{
    for (const QString &e : estos)
        todos.removeOne(e);
    return todos;
}

// A charge's stock records queued for the hotel, then its cancellation's by every path that
// takes a document back (the cancellation with lAdvantage "0" and "1", without fiscal steps, the
// modification by the hidden key and from the edit with its new document cancelled after, the
// edit's credit note numbered as another table's ticket, an invitation that posts, the
// service-charge format, a delivery note paid to two rooms, a modification into an invitation):
// each cancellation queues its charge's lines and summaries turned, one for one, none twice and
// none of another document, in the queue's tables and in the front office's files alike.
TEST_P(ApuntesAnulacion, ACancellationQueuesItsChargesStockRecordsTurnedOneForOne)
{
    const QString frontPara = cFrontPara;
    const auto vuelve = qScopeGuard([&] { cFrontPara = frontPara; });
    cFrontPara.clear(); // the business date is the terminal's
    enum Via { Anula, SinFiscal, Modifica, ModificaEdicion, Abono };
    const struct
    {
        const char *nombre;
        const char *advantage;
        Via via;
        std::vector<Pago> pagos;
        const char *hestrava = "0";
        Pago nuevoPago = { "2", "30,00" }; // what a modification pays its new document with
        int resumenesNuevo = 1; // its summaries queued: a cash or card slot's alone (files: all)
        bool albaran = false; // charged as a delivery note, with pre-invoices
    } casos[] = {
        { "cancelled, lAdvantage 0", "0", Anula,
            { { "4", "20,00", "101", "GARCIA" }, { "2", "10,00" } } },
        { "cancelled, lAdvantage 1", "1", Anula,
            { { "4", "20,00", "101", "GARCIA" }, { "2", "10,00" } } },
        { "cancelled without fiscal steps", "1", SinFiscal,
            { { "4", "20,00", "101", "GARCIA" }, { "2", "10,00" } } },
        { "modified by the hidden key", "1", Modifica,
            { { "4", "20,00", "101", "GARCIA" }, { "2", "10,00" } } },
        { "modified from the edit", "0", ModificaEdicion,
            { { "4", "20,00", "101", "GARCIA" }, { "2", "10,00" } } },
        { "modified into an invitation by the hidden key", "1", Modifica,
            { { "4", "20,00", "101", "GARCIA" }, { "2", "10,00" } }, "0",
            { "5", "30,00", "1", "Dirección" }, 0 },
        { "modified into an invitation from the edit", "0", ModificaEdicion,
            { { "4", "20,00", "101", "GARCIA" }, { "2", "10,00" } }, "0",
            { "5", "30,00", "1", "Dirección" }, 0 },
        { "a credit note numbered as table 32's ticket", "1", Abono,
            { { "4", "20,00", "101", "GARCIA" }, { "2", "10,00" } } },
        { "an invitation that posts", "1", Anula, { { "5", "30,00", "1", "Dirección" } } },
        { "the service-charge format", "1", Anula,
            { { "4", "20,00", "101", "GARCIA" }, { "2", "10,00" } }, "1" },
        { "a delivery note paid to two rooms", "1", Anula,
            { { "4", "20,00", "101", "GARCIA" }, { "4", "10,00", "102", "LOPEZ" } }, "0",
            { "2", "30,00" }, 1, true },
    };
    // The queue's tables, or the front office's files in `carpeta`.
    bool ficheros = false;
    std::optional<QTemporaryDir> carpeta;
    const auto ruta
        = [&](const char *fichero) { return carpeta->filePath(QString::fromLatin1(fichero)); };
    const auto marca = [&] {
        RegistrosAlmacen m;
        if (ficheros) {
            m.bli = test::leeDbf(ruta("BLI.DBF")).cuenta;
            m.bcf = test::leeDbf(ruta("BCF.DBF")).cuenta;
            return m;
        }
        m.bli = db().scalar(QStringLiteral("SELECT COALESCE(MAX(ID), 0) FROM "
                                           "OperacionesCargosBLI"))
                    .valueOr(QVariant())
                    .toLongLong();
        m.bcf = db().scalar(QStringLiteral("SELECT COALESCE(MAX(ID), 0) FROM "
                                           "OperacionesCargosBCF"))
                    .valueOr(QVariant())
                    .toLongLong();
        return m;
    };
    const auto desde = [&](const RegistrosAlmacen &m) {
        QStringList l;
        const auto importe = [](const QVariant &v) {
            return Importe::fromVariant(v, Importe()).valueOr(Importe()).toString();
        };
        if (ficheros) {
            const auto cifra = [](const QString &v) {
                return Importe::fromText(v).valueOr(Importe()).toString();
            };
            const test::ContenidoDbf bli = test::leeDbf(ruta("BLI.DBF"));
            for (int r = int(m.bli); r < int(bli.registros.size()); ++r)
                l << QStringList { QStringLiteral("BLI"), bli.texto(r, QStringLiteral("PLATO")),
                    cifra(bli.texto(r, QStringLiteral("CANTIDAD"))),
                    cifra(bli.texto(r, QStringLiteral("PVP"))),
                    cifra(bli.texto(r, QStringLiteral("IMPORTE"))) }
                         .join(u'|');
            const test::ContenidoDbf bcf = test::leeDbf(ruta("BCF.DBF"));
            for (int r = int(m.bcf); r < int(bcf.registros.size()); ++r)
                l << QStringList { QStringLiteral("BCF"), bcf.texto(r, QStringLiteral("HABITAC")),
                    bcf.texto(r, QStringLiteral("COD_TAR")),
                    cifra(bcf.texto(r, QStringLiteral("BRUTO"))),
                    cifra(bcf.texto(r, QStringLiteral("IVA"))),
                    cifra(bcf.texto(r, QStringLiteral("TOTAL"))) }
                         .join(u'|');
            l.sort();
            return l;
        }
        for (const QSqlRecord &f :
            db().query(QStringLiteral("SELECT PLATO, CANTIDAD, PVP, IMPORTE FROM "
                                      "OperacionesCargosBLI WHERE ID > ?"),
                    { m.bli })
                .valueOr({}))
            l << QStringList { QStringLiteral("BLI"), f.value(0).toString().trimmed(),
                importe(f.value(1)), importe(f.value(2)), importe(f.value(3)) }
                     .join(u'|');
        for (const QSqlRecord &f :
            db().query(QStringLiteral("SELECT HABITAC, COD_TAR, BRUTO, IVA, TOTAL FROM "
                                      "OperacionesCargosBCF WHERE ID > ?"),
                    { m.bcf })
                .valueOr({}))
            l << QStringList { QStringLiteral("BCF"), f.value(0).toString().trimmed(),
                f.value(1).toString(), importe(f.value(2)), importe(f.value(3)),
                importe(f.value(4)) }
                     .join(u'|');
        l.sort();
        return l;
    };
    // Every case in the queue; those of lAdvantage "1" again in the files.
    for (const bool enFicheros : { false, true })
        for (const auto &c : casos) {
            if (enFicheros && c.advantage != std::string_view("1"))
                continue;
            SCOPED_TRACE(std::string(c.nombre) + (enFicheros ? ", in the files" : ""));
            ficheros = enFicheros;
            carpeta.emplace();
            ASSERT_TRUE(carpeta->isValid());
            ASSERT_TRUE(test::creaFicherosAlmacen(carpeta->path()));
            Param.cRutaBCF = ruta("BCF.DBF");
            Param.cRutaBLI = ruta("BLI.DBF");
            sql(QStringLiteral("DELETE FROM Tira; DELETE FROM TiraAbierta; DELETE FROM "
                               "OperacionesCargosBLI; DELETE FROM OperacionesCargosBCF; UPDATE "
                               "Formas_Pago SET NoActuFront = 0 WHERE IdDepartamento = 1 AND "
                               "IdCodFormaPago = 5"));
            Param.lAlmacen = QStringLiteral("1");
            Param.lActivaconexionLobcargoBBDD = ficheros ? 0 : 1;
            Param.lAdvantage = QString::fromLatin1(c.advantage);
            Param.lFormatoImpHestrava = QString::fromLatin1(c.hestrava);
            Param.lActivadoConexionVeriFactu = 0;
            enlace->almacenReal = true;
            Param.PreFactura = QLatin1String(c.albaran ? "1" : "0");
            // Another table's ticket, the number the credit note takes.
            mesa(1, QStringLiteral("32"));
            cobraVentana({ { "1", "30,00" } }, 1, QStringLiteral("32"));
            const int otro = cobradoEn(db(), 1, QStringLiteral("32")).nTiquet;

            const RegistrosAlmacen antes = marca();
            mesa();
            comoAlbaran = c.albaran;
            cobraVentana(c.pagos);
            comoAlbaran = false;
            const RegistrosAlmacen cobrada = marca();
            const QStringList cargo = desde(antes);
            ASSERT_FALSE(cargo.isEmpty());
            ASSERT_EQ(cobrado().esAlbaran(), c.albaran) << t(cargo.join(u'\n'));

            PeticionAnulacion p = peticion(cobrado());
            std::optional<ClaveDocumento> nuevo;
            if (c.via == Anula) {
                const ResultadoAnulacion r = AnulaDocumento(db(), p);
                ASSERT_EQ(r.estado, EstadoAnulacion::Hecha) << t(r.aviso.mensaje);
            } else if (c.via == SinFiscal || c.via == Abono) {
                if (c.via == Abono) {
                    p.desdeEdicion = true;
                    Param.lActivadoConexionVeriFactu = 1;
                    sql(QStringLiteral("UPDATE Departamentos SET TiquetAbono = %1 WHERE "
                                       "IdDepartamento = 1")
                            .arg(otro));
                }
                const ResultadoAnulacion r = AnulaSinFiscal(db(), p);
                Param.lActivadoConexionVeriFactu = 0;
                ASSERT_EQ(r.estado, EstadoAnulacion::Hecha) << t(r.aviso.mensaje);
                if (c.via == Abono) {
                    ASSERT_EQ(r.documento.numero, otro);
                    ASSERT_FALSE(r.documento.serie.isEmpty());
                }
            } else {
                const ResultadoModificacion m = ModificaSinFiscal(
                    db(), modificacionEn(db(), c.via == ModificaEdicion, c.nuevoPago));
                ASSERT_EQ(m.estado, EstadoAnulacion::Hecha) << t(m.aviso.mensaje);
                nuevo = ClaveDocumento { 1, m.nuevo.serie, m.nuevo.numero, 0 };
            }
            const RegistrosAlmacen anulada = marca();
            const QStringList anulacion = desde(cobrada);
            if (!nuevo) {
                EXPECT_EQ(anulacion.join(u'\n'), vueltos(cargo).join(u'\n'));
                continue;
            }
            // The modification: the old document's records turned, and the new document's as a
            // charge writes them, which its own cancellation turns in turn.
            const QStringList deNuevo = sinEstos(anulacion, vueltos(cargo));
            EXPECT_EQ(sinEstos(anulacion, deNuevo).join(u'\n'), vueltos(cargo).join(u'\n'));
            ASSERT_EQ(deNuevo.filter(QStringLiteral("BLI|")).size(), 2) << t(deNuevo.join(u'\n'));
            ASSERT_EQ(
                deNuevo.filter(QStringLiteral("BCF|")).size(), ficheros ? 1 : c.resumenesNuevo)
                << t(deNuevo.join(u'\n'));
            const ResultadoAnulacion r = AnulaDocumento(db(), peticion(*nuevo));
            ASSERT_EQ(r.estado, EstadoAnulacion::Hecha) << t(r.aviso.mensaje);
            EXPECT_EQ(desde(anulada).join(u'\n'), vueltos(deNuevo).join(u'\n'));
        }
}

// An invitation posted at its charge, re-paid by Visa from the browser's edit: the edit takes
// it back under the charge's own guest fields, its entry, kind and authoriser, as a
// cancellation does.
TEST_P(ApuntesAnulacion, TheEditTakesAnInvitationBackUnderItsChargesGuestFields)
{
    sql(QStringLiteral("DELETE FROM Tira; DELETE FROM TiraAbierta; UPDATE Formas_Pago SET "
                       "NoActuFront = 0 WHERE IdDepartamento = 1 AND IdCodFormaPago = 5"));
    enlace->apuntes.clear();
    mesa();
    cobraVentana({ { "5", "30,00", "1", "Dirección" } });
    const QStringList cargos = apuntes(0, true);
    ASSERT_EQ(cargos.size(), 1);
    ASSERT_EQ(t(cargos[0].section(u'|', 0, 3)), "Invitacion|1| |Dirección");

    const ResultadoModificacion m = ModificaSinFiscal(db(), modificacionEn(db(), true));
    ASSERT_EQ(m.estado, EstadoAnulacion::Hecha) << t(m.aviso.mensaje);
    ASSERT_GE(enlace->apuntes.size(), 2);
    EXPECT_EQ(t(apuntes(1).mid(0, 1).join(u'\n')), t(cargos.join(u'\n')));
}

// A terminal cancelling table 31's document (paid 20,00 to room 101 and 10,00 by Visa) to the
// hotel in the file KUZ_ANULA_HOTEL, killed for good at the link's step KUZ_ANULA_HIJO: 1 the
// room's reversal noted and not sent, 2 sent and not answered, 3 the card's noted, 4 sent; at 5
// it goes on to its commit once the file KUZ_ANULA_SIGUE exists.
TEST(AnulaKillHijo, Entrada)
{
    const int paso = qEnvironmentVariableIntValue("KUZ_ANULA_HIJO");
    if (paso == 0)
        return;
    const auto st = ConexionBD().open(test::conexionDelPadre());
    ASSERT_TRUE(st.ok()) << st.error().toStdString();
    const QString fichero = qEnvironmentVariable("KUZ_ANULA_HOTEL");
    ApuntesAnulacion::ajustes(QFileInfo(fichero).path());
    int llamada = 0;
    hotel::InstalaEnlaceHotel(std::make_shared<test::EnlaceEnFichero>(fichero, [&](int) {
        if (++llamada != std::min(paso, 4))
            return;
        test::avisaPadre('k');
        if (paso == 5 && test::esperaFichero(qEnvironmentVariable("KUZ_ANULA_SIGUE")))
            return;
        for (;;)
            pause();
    }));
    (void)AnulaDocumento(ConexionBD(),
        ApuntesAnulacion::peticionEn(ConexionBD(), ApuntesAnulacion::cobradoEn(ConexionBD())));
    for (;;)
        pause();
}

// kill -9 at each step of a cancellation's postings, then the terminal's start and the
// document cancelled again: the hotel holds each reversal once, and whoever settles a posting
// of unknown delivery is asked once about it.
TEST_P(ApuntesAnulacion, AKillAtAnyStepOfACancellationLeavesTheHotelHoldingItsReversalOnce)
{
    const auto pregunta = enlacesTerminal().pregunta;
    const auto vuelve = qScopeGuard([&] { enlacesTerminal().pregunta = pregunta; });
    const auto notas = test::abreNotasEnVuelo(db(), [&] { return secondConnection(); });
    const auto cuenta = [&](const char *consulta) {
        auto r = db().scalar(QString::fromLatin1(consulta));
        EXPECT_TRUE(r.ok()) << t(r.error());
        return r.ok() ? r->toInt() : -1;
    };
    const struct
    {
        int paso;
        int preguntas;
    } casos[] = { { 1, 1 }, { 2, 1 }, { 3, 2 }, { 4, 2 }, { 5, 0 } };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.paso);
        sql(QStringLiteral("DELETE FROM Tira; DELETE FROM TiraAbierta; DELETE FROM "
                           "OperacionesCargosFront; DELETE FROM DocumentosAnulados"));
        hotel::InstalaEnlaceHotel(enlace);
        mesa();
        cobraVentana({ { "4", "20,00", "101", "GARCIA" }, { "2", "10,00" } });
        const ClaveDocumento clave = cobrado();
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        const QString fichero = dir.filePath(QStringLiteral("cargos"));
        const QString sigue = dir.filePath(QStringLiteral("sigue"));
        test::VariablesHijo v = test::variablesConexion(database().settings());
        v.emplaceBack(QByteArray("KUZ_ANULA_HIJO"), QByteArray::number(c.paso));
        v.emplaceBack(QByteArray("KUZ_ANULA_HOTEL"), fichero.toUtf8());
        v.emplaceBack(QByteArray("KUZ_ANULA_SIGUE"), sigue.toUtf8());
        test::mataHijoEnPaso(QStringLiteral("AnulaKillHijo.Entrada"), v,
            dir.filePath(QStringLiteral("hijo")), *notas, c.paso == 5 ? sigue : QString(),
            [&] { return cuenta("SELECT COUNT(*) FROM DocumentosAnulados") > 0; });
        if (HasFatalFailure())
            return;

        // The terminal starts again; the document, when still standing, is cancelled again.
        ASSERT_TRUE(hotel::ResuelveApuntesEnVuelo(db()).ok());
        hotel::InstalaEnlaceHotel(std::make_shared<test::EnlaceEnFichero>(fichero));
        QStringList preguntas;
        enlacesTerminal().pregunta = [&](const QString &m, int, const QString &) {
            preguntas << m;
            return test::EnlaceEnFichero::consta(fichero, m) ? -1 : 0;
        };
        if (cuenta("SELECT COUNT(*) FROM DocumentosAnulados") == 0) {
            const ResultadoAnulacion r = AnulaDocumento(db(), peticion(clave));
            ASSERT_EQ(r.estado, EstadoAnulacion::Hecha) << t(r.aviso.mensaje);
        }
        EXPECT_EQ(test::EnlaceEnFichero::importes(fichero),
            (QStringList { QStringLiteral("101|-20,00"), QStringLiteral("VIS|-10,00") }));
        EXPECT_EQ(preguntas.size(), c.preguntas) << t(preguntas.join(u'\n'));
        auto quedan = notas->scalar(QStringLiteral("SELECT COUNT(*) FROM ApuntesEnVuelo"));
        ASSERT_TRUE(quedan.ok()) << t(quedan.error());
        EXPECT_EQ(quedan->toInt(), 0);
        EXPECT_EQ(cuenta("SELECT COUNT(*) FROM ApuntesEnVueloCerrados"), 0);
        EXPECT_EQ(cuenta("SELECT COUNT(*) FROM OperacionesCargosFront WHERE Entregado <> 0"), 0);
    }
}

// A terminal modifying table 31's document (paid 20,00 to room 101 and 10,00 by Visa) to all by
// Visa, by the hidden key or by the browser's edit (KUZ_MODIFICA_EDICION), with the hotel in the
// file KUZ_MODIFICA_HOTEL, killed for good at the link's step KUZ_MODIFICA_HIJO: 1 the room's
// reversal noted and not sent, 2 sent and not answered, 3 and 4 the card's reversal, 5 and 6
// the new document's card; at 7 it goes on to its commit once the file KUZ_MODIFICA_SIGUE
// exists.
TEST(ModificaKillHijo, Entrada)
{
    const int paso = qEnvironmentVariableIntValue("KUZ_MODIFICA_HIJO");
    if (paso == 0)
        return;
    const auto st = ConexionBD().open(test::conexionDelPadre());
    ASSERT_TRUE(st.ok()) << st.error().toStdString();
    const QString fichero = qEnvironmentVariable("KUZ_MODIFICA_HOTEL");
    ApuntesAnulacion::ajustes(QFileInfo(fichero).path());
    int llamada = 0;
    hotel::InstalaEnlaceHotel(std::make_shared<test::EnlaceEnFichero>(fichero, [&](int) {
        if (++llamada != std::min(paso, 6))
            return;
        test::avisaPadre('k');
        if (paso == 7 && test::esperaFichero(qEnvironmentVariable("KUZ_MODIFICA_SIGUE")))
            return;
        for (;;)
            pause();
    }));
    (void)ModificaSinFiscal(ConexionBD(),
        ApuntesAnulacion::modificacionEn(
            ConexionBD(), qEnvironmentVariableIntValue("KUZ_MODIFICA_EDICION") != 0));
    for (;;)
        pause();
}

// kill -9 at each step of a modification's postings, the old document's reversal and the new
// document's charge, then the terminal's start and the modification made again: it is made,
// whoever settles a posting of unknown delivery is asked once about it, and the hotel holds
// what one modification left unkilled posts, each posting once.
TEST_P(ApuntesAnulacion, AKillAtAnyStepOfAModificationLeavesItToBeMadeWithEachPostingOnce)
{
    const auto pregunta = enlacesTerminal().pregunta;
    const auto vuelve = qScopeGuard([&] { enlacesTerminal().pregunta = pregunta; });
    const auto notas = test::abreNotasEnVuelo(db(), [&] { return secondConnection(); });
    const auto cuenta = [&](const char *consulta) {
        auto r = db().scalar(QString::fromLatin1(consulta));
        EXPECT_TRUE(r.ok()) << t(r.error());
        return r.ok() ? r->toInt() : -1;
    };
    const auto deNuevo = [&] {
        sql(QStringLiteral("DELETE FROM Tira; DELETE FROM TiraAbierta; DELETE FROM "
                           "OperacionesCargosFront; DELETE FROM DocumentosAnulados; DELETE FROM "
                           "ApuntesCobroFront; UPDATE Departamentos SET Tiquet = 500 WHERE "
                           "IdDepartamento = 1"));
        hotel::InstalaEnlaceHotel(enlace);
        mesa();
        cobraVentana({ { "4", "20,00", "101", "GARCIA" }, { "2", "10,00" } });
    };
    const struct
    {
        int paso;
        int preguntas;
    } pasos[] = { { 1, 1 }, { 2, 1 }, { 3, 2 }, { 4, 2 }, { 5, 3 }, { 6, 3 }, { 7, 0 } };
    for (const bool edicion : { false, true }) {
        SCOPED_TRACE(edicion ? "the browser's edit" : "the hidden key");
        // What the modification posts when nothing stops it.
        deNuevo();
        QTemporaryDir referencia;
        ASSERT_TRUE(referencia.isValid());
        const QString hecho = referencia.filePath(QStringLiteral("cargos"));
        hotel::InstalaEnlaceHotel(std::make_shared<test::EnlaceEnFichero>(hecho));
        ResultadoModificacion m = ModificaSinFiscal(db(), modificacionEn(db(), edicion));
        ASSERT_EQ(m.estado, EstadoAnulacion::Hecha) << t(m.aviso.mensaje);
        const QStringList esperados = test::EnlaceEnFichero::importes(hecho);
        ASSERT_EQ(esperados.size(), 3) << t(esperados.join(u'\n'));

        for (const auto &c : pasos) {
            SCOPED_TRACE(c.paso);
            deNuevo();
            QTemporaryDir dir;
            ASSERT_TRUE(dir.isValid());
            const QString fichero = dir.filePath(QStringLiteral("cargos"));
            const QString sigue = dir.filePath(QStringLiteral("sigue"));
            test::VariablesHijo v = test::variablesConexion(database().settings());
            v.emplaceBack(QByteArray("KUZ_MODIFICA_HIJO"), QByteArray::number(c.paso));
            v.emplaceBack(QByteArray("KUZ_MODIFICA_EDICION"), QByteArray(edicion ? "1" : "0"));
            v.emplaceBack(QByteArray("KUZ_MODIFICA_HOTEL"), fichero.toUtf8());
            v.emplaceBack(QByteArray("KUZ_MODIFICA_SIGUE"), sigue.toUtf8());
            test::mataHijoEnPaso(QStringLiteral("ModificaKillHijo.Entrada"), v,
                dir.filePath(QStringLiteral("hijo")), *notas, c.paso == 7 ? sigue : QString(),
                [&] { return cuenta("SELECT COUNT(*) FROM DocumentosAnulados") > 0; });
            if (HasFatalFailure())
                return;

            // The terminal starts again; the document, when still standing, is modified again,
            // its new document numbered after a ticket another terminal closed meanwhile.
            ASSERT_TRUE(hotel::ResuelveApuntesEnVuelo(db()).ok());
            sql(QStringLiteral("UPDATE Departamentos SET Tiquet = Tiquet + 1 WHERE "
                               "IdDepartamento = 1"));
            hotel::InstalaEnlaceHotel(std::make_shared<test::EnlaceEnFichero>(fichero));
            QStringList preguntas;
            enlacesTerminal().pregunta = [&](const QString &p, int, const QString &) {
                preguntas << p;
                return test::EnlaceEnFichero::consta(fichero, p) ? -1 : 0;
            };
            if (cuenta("SELECT COUNT(*) FROM DocumentosAnulados") == 0) {
                m = ModificaSinFiscal(db(), modificacionEn(db(), edicion));
                ASSERT_EQ(m.estado, EstadoAnulacion::Hecha) << t(m.aviso.mensaje);
            }
            EXPECT_EQ(cuenta("SELECT COUNT(*) FROM DocumentosAnulados"), 1);
            EXPECT_EQ(test::EnlaceEnFichero::importes(fichero), esperados);
            EXPECT_EQ(preguntas.size(), c.preguntas) << t(preguntas.join(u'\n'));
            auto quedan = notas->scalar(QStringLiteral("SELECT COUNT(*) FROM ApuntesEnVuelo"));
            ASSERT_TRUE(quedan.ok()) << t(quedan.error());
            EXPECT_EQ(quedan->toInt(), 0);
            EXPECT_EQ(cuenta("SELECT COUNT(*) FROM ApuntesEnVueloCerrados"), 0);
            EXPECT_EQ(
                cuenta("SELECT COUNT(*) FROM OperacionesCargosFront WHERE Entregado <> 0"), 0);
        }
    }
}

// kill -9 while a modification posts its new document (paid all by Visa: noted and not sent, or
// sent), by the hidden key or by the browser's edit, then the terminal's start and the document
// cancelled instead, with and without fiscal steps: each posting the modification left is asked
// about once, none is posted twice, and the new document's charge that reached the hotel, whose
// document never came to be, is told and logged for the reconciliation; nothing is left
// unsettled.
TEST_P(ApuntesAnulacion, AModificationKilledAtItsNewDocumentIsSettledByAPlainCancellation)
{
    const auto pregunta = enlacesTerminal().pregunta;
    const auto vuelve = qScopeGuard([&] { enlacesTerminal().pregunta = pregunta; });
    const auto notas = test::abreNotasEnVuelo(db(), [&] { return secondConnection(); });
    const auto cuenta = [&](const char *consulta) {
        auto r = db().scalar(QString::fromLatin1(consulta));
        EXPECT_TRUE(r.ok()) << t(r.error());
        return r.ok() ? r->toInt() : -1;
    };
    const QString aviso = QStringLiteral(
        "El Front Office tiene el cargo de %1 € a la habitación VIS del documento nuevo de una "
        "modificación de este documento que no llegó a hacerse: anúlelo en el Front Office. "
        "Queda anotado para el cuadre.");
    const struct
    {
        int paso;
        bool enviado; // the new document's card reached the hotel
    } pasos[] = { { 5, false }, { 6, true } };
    // The new document's card as each way of modifying posts it.
    const struct
    {
        bool edicion;
        const char *importe;
    } vias[] = { { false, "27,27" }, { true, "30,00" } };
    for (const auto &via : vias)
        for (const bool sinFiscal : { false, true }) {
            SCOPED_TRACE(via.edicion ? "the browser's edit" : "the hidden key");
            SCOPED_TRACE(sinFiscal ? "without fiscal steps" : "cancelled");
            const QString importe = QString::fromLatin1(via.importe);
            for (const auto &c : pasos) {
                SCOPED_TRACE(c.paso);
                sql(QStringLiteral("DELETE FROM Tira; DELETE FROM TiraAbierta; DELETE FROM "
                                   "OperacionesCargosFront; DELETE FROM DocumentosAnulados; DELETE "
                                   "FROM ApuntesCobroFront; DELETE FROM OperacionesErrores; UPDATE "
                                   "Departamentos SET Tiquet = 500 WHERE IdDepartamento = 1"));
                hotel::InstalaEnlaceHotel(enlace);
                mesa();
                cobraVentana({ { "4", "20,00", "101", "GARCIA" }, { "2", "10,00" } });
                const ClaveDocumento clave = cobrado();
                QTemporaryDir dir;
                ASSERT_TRUE(dir.isValid());
                const QString fichero = dir.filePath(QStringLiteral("cargos"));
                test::VariablesHijo v = test::variablesConexion(database().settings());
                v.emplaceBack(QByteArray("KUZ_MODIFICA_HIJO"), QByteArray::number(c.paso));
                v.emplaceBack(
                    QByteArray("KUZ_MODIFICA_EDICION"), QByteArray(via.edicion ? "1" : "0"));
                v.emplaceBack(QByteArray("KUZ_MODIFICA_HOTEL"), fichero.toUtf8());
                test::mataHijoEnPaso(QStringLiteral("ModificaKillHijo.Entrada"), v,
                    dir.filePath(QStringLiteral("hijo")), *notas);
                if (HasFatalFailure())
                    return;
                QStringList enviados { QStringLiteral("101|-20,00"), QStringLiteral("VIS|-10,00") };
                if (c.enviado)
                    enviados << QStringLiteral("VIS|") + importe;
                enviados.sort();
                ASSERT_EQ(test::EnlaceEnFichero::importes(fichero), enviados);

                ASSERT_TRUE(hotel::ResuelveApuntesEnVuelo(db()).ok());
                hotel::InstalaEnlaceHotel(std::make_shared<test::EnlaceEnFichero>(fichero));
                QStringList preguntas;
                enlacesTerminal().pregunta = [&](const QString &m, int, const QString &) {
                    preguntas << m;
                    return test::EnlaceEnFichero::consta(fichero, m) ? -1 : 0;
                };
                const ResultadoAnulacion r = sinFiscal ? AnulaSinFiscal(db(), peticion(clave))
                                                       : AnulaDocumento(db(), peticion(clave));
                ASSERT_EQ(r.estado, EstadoAnulacion::Hecha) << t(r.aviso.mensaje);
                preguntas.sort();
                EXPECT_EQ(preguntas,
                    (QStringList {
                        QStringLiteral(
                            "¿Consta en el Front Office el cargo de -10,00 € a la habitación VIS?"),
                        QStringLiteral(
                            "¿Consta en el Front Office el cargo de -20,00 € a la habitación 101?"),
                        QStringLiteral(
                            "¿Consta en el Front Office el cargo de %1 € a la habitación VIS?")
                            .arg(importe) }));
                EXPECT_EQ(test::EnlaceEnFichero::importes(fichero), enviados);
                EXPECT_EQ(r.aviso.mensaje, c.enviado ? aviso.arg(importe) : QString());
                QStringList registros;
                for (const QSqlRecord &f :
                    db().query(QStringLiteral("SELECT CodigoError, Descripcion, Ticket FROM "
                                              "OperacionesErrores ORDER BY ID"))
                        .valueOr({}))
                    registros << QStringLiteral("%1|%2|%3")
                                     .arg(f.value(0).toString(), f.value(1).toString(),
                                         f.value(2).toString());
                EXPECT_EQ(registros.join(u'\n'),
                    c.enviado
                        ? QStringLiteral("FRONT OFFICE|Cargo de %1 € a la habitación VIS del "
                                         "documento nuevo de una modificación sin terminar; el "
                                         "documento 500 está anulado|500")
                              .arg(importe)
                        : QString());
                EXPECT_EQ(cuenta("SELECT COUNT(*) FROM DocumentosAnulados"), 1);
                auto quedan = notas->scalar(QStringLiteral("SELECT COUNT(*) FROM ApuntesEnVuelo"));
                ASSERT_TRUE(quedan.ok()) << t(quedan.error());
                EXPECT_EQ(quedan->toInt(), 0);
                EXPECT_EQ(
                    cuenta("SELECT COUNT(*) FROM OperacionesCargosFront WHERE Entregado <> 0"), 0);
            }
        }
}

// The restaurant's ticket 500 (room 101 20,00, Visa 10,00) and another document of a series of 17
// characters, the bar's ticket 500 or the restaurant's 501 (room 202 30,00): a terminal killed
// while it sent the restaurant's 500 reversal to the hotel leaves notes of that document alone.
// The other document is cancelled at once, by another terminal before the killed one starts
// again or by the killed one after its start, neither refused nor asked about room 101; the
// restaurant's 500 is then settled by its own question, and the hotel holds each reversal once.
TEST_P(ApuntesAnulacion, AKilledCancellationsNotesBelongToItsOwnDocumentAlone)
{
    const auto pregunta = enlacesTerminal().pregunta;
    const auto vuelve = qScopeGuard([&] {
        cIDKuz = QStringLiteral("1");
        enlacesTerminal().pregunta = pregunta;
    });
    const auto notas = test::abreNotasEnVuelo(db(), [&] { return secondConnection(); });
    const struct
    {
        const char *nombre;
        int dpto;
        const char *mesa;
        const char *habitacion; // the room method of its department
        int numero;
        bool otroTerminal;
    } casos[] = {
        { "the bar's 500 from another terminal", 2, "5", "3", 500, true },
        { "the bar's 500 from the killed terminal", 2, "5", "3", 500, false },
        { "the restaurant's 501 from another terminal", 1, "32", "4", 501, true },
        { "the restaurant's 501 from the killed terminal", 1, "32", "4", 501, false },
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nombre);
        sql(QStringLiteral("DELETE FROM Tira; DELETE FROM TiraAbierta; DELETE FROM "
                           "OperacionesCargosFront; DELETE FROM DocumentosAnulados; UPDATE "
                           "Departamentos SET Tiquet = 500 WHERE IdDepartamento IN (1, 2)"));
        hotel::InstalaEnlaceHotel(enlace);
        mesa();
        cobraVentana({ { "4", "20,00", "101", "GARCIA" }, { "2", "10,00" } });
        mesa(c.dpto, QString::fromLatin1(c.mesa));
        cobraVentana(
            { { c.habitacion, "30,00", "202", "LOPEZ" } }, c.dpto, QString::fromLatin1(c.mesa));
        enSerieLarga();
        const ClaveDocumento suyo = cobrado();
        const ClaveDocumento otro = cobradoEn(db(), c.dpto, QString::fromLatin1(c.mesa));
        ASSERT_EQ(suyo.nTiquet, 500);
        ASSERT_EQ(otro.nTiquet, c.numero);
        ASSERT_EQ(otro.serie, suyo.serie);

        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        const QString fichero = dir.filePath(QStringLiteral("cargos"));
        test::VariablesHijo v = test::variablesConexion(database().settings());
        v.emplaceBack(QByteArray("KUZ_ANULA_HIJO"), QByteArray("2"));
        v.emplaceBack(QByteArray("KUZ_ANULA_HOTEL"), fichero.toUtf8());
        test::mataHijoEnPaso(QStringLiteral("AnulaKillHijo.Entrada"), v,
            dir.filePath(QStringLiteral("hijo")), *notas);
        if (HasFatalFailure())
            return;
        ASSERT_EQ(
            test::EnlaceEnFichero::importes(fichero), QStringList { QStringLiteral("101|-20,00") });

        hotel::InstalaEnlaceHotel(std::make_shared<test::EnlaceEnFichero>(fichero));
        QStringList preguntas;
        enlacesTerminal().pregunta = [&](const QString &m, int, const QString &) {
            preguntas << m;
            return test::EnlaceEnFichero::consta(fichero, m) ? -1 : 0;
        };
        if (c.otroTerminal) {
            cIDKuz = QStringLiteral("T2");
        } else {
            ASSERT_TRUE(hotel::ResuelveApuntesEnVuelo(db()).ok());
        }
        PeticionAnulacion p = peticion(otro);
        p.dptoTerminal = c.dpto;
        ResultadoAnulacion r = AnulaDocumento(db(), p);
        ASSERT_EQ(r.estado, EstadoAnulacion::Hecha) << t(r.aviso.mensaje);
        EXPECT_EQ(preguntas, QStringList {});
        cIDKuz = QStringLiteral("1");
        if (c.otroTerminal) {
            ASSERT_TRUE(hotel::ResuelveApuntesEnVuelo(db()).ok());
        }

        r = AnulaDocumento(db(), peticion(suyo));
        ASSERT_EQ(r.estado, EstadoAnulacion::Hecha) << t(r.aviso.mensaje);
        EXPECT_EQ(preguntas,
            QStringList { QStringLiteral(
                "¿Consta en el Front Office el cargo de -20,00 € a la habitación 101?") });
        EXPECT_EQ(test::EnlaceEnFichero::importes(fichero),
            (QStringList { QStringLiteral("101|-20,00"), QStringLiteral("202|-30,00"),
                QStringLiteral("VIS|-10,00") }));
        auto quedan = notas->scalar(QStringLiteral("SELECT COUNT(*) FROM ApuntesEnVuelo"));
        ASSERT_TRUE(quedan.ok()) << t(quedan.error());
        EXPECT_EQ(quedan->toInt(), 0);
        auto sinResolver = db().scalar(
            QStringLiteral("SELECT COUNT(*) FROM OperacionesCargosFront WHERE Entregado <> 0"));
        ASSERT_TRUE(sinResolver.ok()) << t(sinResolver.error());
        EXPECT_EQ(sinResolver->toInt(), 0);
    }
}

// A site brought up to date with the restaurant's 500 reversal half done under the earlier key
// (no department, cut to 20 characters, so also the 501's): the room's posting of unknown
// delivery and the card's that reached the hotel stay that document's. The bar's 500 is
// cancelled without a question; the restaurant's asks about its room once and posts neither
// again.
TEST_P(ApuntesAnulacion, APostingLeftUnderTheEarlierKeyStaysItsOwnDocuments)
{
    const auto pregunta = enlacesTerminal().pregunta;
    const auto vuelve = qScopeGuard([&] { enlacesTerminal().pregunta = pregunta; });
    sql(QStringLiteral("UPDATE Departamentos SET Tiquet = 500 WHERE IdDepartamento IN (1, 2)"));
    mesa();
    cobraVentana({ { "4", "20,00", "101", "GARCIA" }, { "2", "10,00" } });
    mesa(2, QStringLiteral("5"));
    cobraVentana({ { "3", "30,00", "202", "LOPEZ" } }, 2, QStringLiteral("5"));
    enSerieLarga();
    const QString anterior = QStringLiteral("#TSERIEDELRESTAURAN-");
    for (const auto &[fila, forma, hab, importe, entrega] :
        { std::tuple { 0, 4, "101", "-20,00", hotel::EntregaApunte::SinConfirmar },
            { 1, 2, "VIS", "-10,00", hotel::EntregaApunte::Hecha } }) {
        hotel::CargoFront cargo;
        cargo.dpto = 1;
        cargo.habitacion = QString::fromLatin1(hab);
        cargo.importe = eur(importe);
        cargo.formaPago = forma;
        ASSERT_TRUE(hotel::RegistraApunteEntregado(db(), cargo, anterior, fila, entrega).ok());
    }
    QStringList preguntas;
    enlacesTerminal().pregunta = [&](const QString &m, int, const QString &) {
        preguntas << m;
        return -1;
    };
    const qsizetype n = enlace->apuntes.size();
    PeticionAnulacion p = peticion(cobradoEn(db(), 2, QStringLiteral("5")));
    p.dptoTerminal = 2;
    ResultadoAnulacion r = AnulaDocumento(db(), p);
    ASSERT_EQ(r.estado, EstadoAnulacion::Hecha) << t(r.aviso.mensaje);
    EXPECT_EQ(preguntas, QStringList {});
    EXPECT_EQ(enlace->apuntes.size(), n + 1);

    r = AnulaDocumento(db(), peticion(cobrado()));
    ASSERT_EQ(r.estado, EstadoAnulacion::Hecha) << t(r.aviso.mensaje);
    EXPECT_EQ(preguntas,
        QStringList { QStringLiteral(
            "¿Consta en el Front Office el cargo de -20,00 € a la habitación 101?") });
    EXPECT_EQ(enlace->apuntes.size(), n + 1);
    auto quedan = db().scalar(
        QStringLiteral("SELECT COUNT(*) FROM OperacionesCargosFront WHERE Entregado <> 0"));
    ASSERT_TRUE(quedan.ok()) << t(quedan.error());
    EXPECT_EQ(quedan->toInt(), 0);
}

// A site brought up to date with the restaurant's 500 reversal half done under the earlier key,
// its grouped dish posted to department 3 and logged there, of unknown delivery: the bar's 500,
// which posts nothing to department 3, is cancelled without a question; the restaurant's asks
// about the dish once and posts it no second time.
TEST_P(ApuntesAnulacion, AGroupedLineLeftUnderTheEarlierKeyInAnotherDepartmentStaysItsDocuments)
{
    const auto pregunta = enlacesTerminal().pregunta;
    const auto vuelve = qScopeGuard([&] { enlacesTerminal().pregunta = pregunta; });
    Param.lAgrupaLinea = QStringLiteral("1");
    Param.lTraspasoFra = QStringLiteral("1");
    sql(QStringLiteral("UPDATE Departamentos SET Tiquet = 500 WHERE IdDepartamento IN (1, 2); "
                       "UPDATE Productos SET Agrupar = 1, DptoDest = 3 WHERE IdCategoria = 90 AND "
                       "IdProducto = 1"));
    mesa();
    cobraVentana({ { "4", "30,00", "101", "GARCIA" } });
    // The bar's table has two waters.
    mesa(2, QStringLiteral("5"));
    sql(QStringLiteral("UPDATE TiraAbierta SET Codigo = 2 WHERE Departamento = 2"));
    cobraVentana({ { "3", "30,00", "202", "LOPEZ" } }, 2, QStringLiteral("5"));
    enSerieLarga();
    const ClaveDocumento suyo = cobrado();
    const ClaveDocumento otro = cobradoEn(db(), 2, QStringLiteral("5"));
    ASSERT_EQ(suyo.nTiquet, 500);
    ASSERT_EQ(otro.nTiquet, 500);

    // The restaurant's reversal rolled back after its dish reached the hotel, logged as an
    // earlier version did.
    auto antes = std::make_shared<test::EnlaceHotelFalso>();
    antes->entrega = true;
    antes->respuestas[1] = hotel::EstadoApunte::Rechazado;
    hotel::InstalaEnlaceHotel(antes);
    ResultadoAnulacion r = AnulaDocumento(db(), peticion(suyo));
    ASSERT_EQ(r.estado, EstadoAnulacion::Fallida) << t(r.aviso.mensaje);
    ASSERT_EQ(
        t(antes->apuntes.join(u'\n')), "Linea|3|101|GARCIA||-2|-1|-20,00|20,00|0,00|0,00|501");
    auto dejado = db().first(
        QStringLiteral("SELECT Dpto, FilaPago FROM OperacionesCargosFront WHERE Entregado <> 0"));
    ASSERT_TRUE(dejado.ok() && dejado->has_value());
    ASSERT_EQ((*dejado)->value(0).toInt(), 3);
    ASSERT_EQ((*dejado)->value(1).toInt(), -1);
    sql(QStringLiteral("UPDATE OperacionesCargosFront SET Mesa = '#TSERIEDELRESTAURAN-', "
                       "Entregado = 2 WHERE Entregado <> 0"));
    hotel::InstalaEnlaceHotel(enlace);

    QStringList preguntas;
    enlacesTerminal().pregunta = [&](const QString &m, int, const QString &) {
        preguntas << m;
        return -1;
    };
    const qsizetype n = enlace->apuntes.size();
    PeticionAnulacion p = peticion(otro);
    p.dptoTerminal = 2;
    r = AnulaDocumento(db(), p);
    ASSERT_EQ(r.estado, EstadoAnulacion::Hecha) << t(r.aviso.mensaje);
    EXPECT_EQ(preguntas, QStringList {});
    EXPECT_EQ(enlace->apuntes.size(), n + 1);

    r = AnulaDocumento(db(), peticion(suyo));
    ASSERT_EQ(r.estado, EstadoAnulacion::Hecha) << t(r.aviso.mensaje);
    // The dish's row logs the line as its posting does, unturned.
    EXPECT_EQ(preguntas,
        QStringList { QStringLiteral(
            "¿Consta en el Front Office el cargo de 20,00 € a la habitación 101?") });
    EXPECT_EQ(t(enlace->apuntes.mid(n + 1).join(u'\n')),
        "Cargo|101|GARCIA||2|-10,00|0,00|-10,00|0,00|501|0|2");
    auto quedan = db().scalar(
        QStringLiteral("SELECT COUNT(*) FROM OperacionesCargosFront WHERE Entregado <> 0"));
    ASSERT_TRUE(quedan.ok()) << t(quedan.error());
    EXPECT_EQ(quedan->toInt(), 0);
}

// A note of the document's reversal that another terminal left unsettled: the cancellation is
// refused, in Spanish, before anything is posted or written; once that terminal has started
// again and the posting is found at the hotel, the cancellation goes without posting it twice.
TEST_P(ApuntesAnulacion, AnotherTerminalsUnsettledNoteRefusesTheCancellation)
{
    const auto pregunta = enlacesTerminal().pregunta;
    const auto vuelve = qScopeGuard([&] {
        cIDKuz = QStringLiteral("1");
        enlacesTerminal().pregunta = pregunta;
    });
    mesa();
    cobraVentana({ { "4", "30,00", "101", "GARCIA" } });
    const ClaveDocumento clave = cobrado();
    hotel::CargoFront cargo;
    cargo.dpto = 1;
    cargo.habitacion = QStringLiteral("101");
    cargo.importe = eur("-30,00");
    cargo.formaPago = 4;
    cIDKuz = QStringLiteral("T2");
    ASSERT_TRUE(hotel::AnotaApunteEnVuelo(db(), cargo, MesaReversion(clave), 0).ok());
    cIDKuz = QStringLiteral("1");
    const qsizetype n = enlace->apuntes.size();
    ResultadoAnulacion r = AnulaDocumento(db(), peticion(clave));
    EXPECT_EQ(r.estado, EstadoAnulacion::Rehusada);
    // Worded for the document, not for a table to charge.
    EXPECT_EQ(r.aviso.mensaje,
        QStringLiteral("El terminal T2 estaba enviando al Front Office el cargo de -30,00 € a la "
                       "habitación 101 de este documento: anúlelo desde ese terminal, que lo "
                       "resolverá al arrancar"));
    EXPECT_EQ(enlace->apuntes.size(), n);
    auto anulados = db().scalar(QStringLiteral("SELECT COUNT(*) FROM DocumentosAnulados"));
    ASSERT_TRUE(anulados.ok());
    EXPECT_EQ(anulados->toInt(), 0);

    cIDKuz = QStringLiteral("T2");
    ASSERT_TRUE(hotel::ResuelveApuntesEnVuelo(db()).ok());
    cIDKuz = QStringLiteral("1");
    QStringList preguntas;
    enlacesTerminal().pregunta = [&](const QString &m, int, const QString &) {
        preguntas << m;
        return -1;
    };
    r = AnulaDocumento(db(), peticion(clave));
    ASSERT_EQ(r.estado, EstadoAnulacion::Hecha) << t(r.aviso.mensaje);
    EXPECT_EQ(preguntas, QStringList { hotel::PreguntaApunteSinConfirmar(cargo) });
    EXPECT_EQ(enlace->apuntes.size(), n);
}

KUZ_INSTANTIATE_DB_TEST(ApuntesAnulacion);

} // namespace apuntes_anulacion_tests
