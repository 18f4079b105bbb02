// The page bill of an open table: numbered once before anything is drawn (whatever another
// terminal does), its header by kind of document, its column heads and split rows, its restart
// after a failure and its notice after a second one.
#include "printing/bill/PreticketNuevo.h"

#include "data/lookups/Personal.h"
#include "data/tira/LineaTira.h"
#include "platform/core/Clock.h"
#include "printing/bill/HojaRegistro.h"
#include "printing/bill/MesaFixture.h"
#include "printing/bill/TrabajoFixture.h"
#include "printing/page/ImpresionPagina.h"
#include "printing/page/RegistroPagina.h"
#include "support/EnlaceHotelFalso.h"
#include "support/Impresion.h"
#include "support/JuegosFuentes.h"
#include "support/SitioDemoCuenta.h"
#include "terminal/Globals.h"
#include "terminal/TerminalParams.h"

#include <QDir>
#include <QRegularExpression>
#include <QStandardPaths>

#include <algorithm>
#include <barrier>
#include <thread>

#include <gtest/gtest.h>

using namespace kuz;
using namespace kuz::terminal;
using namespace kuz::platform;
using namespace kuz::printing;
using namespace kuz::printing::bill;

namespace preticket_nuevo {
namespace {

using Hoja = test::HojaRegistro;

// "text@x" of a recorded text, with "*" after a bold one.
QString visto(const TextoRegistrado &t)
{
    return t.texto + u'@' + QString::number(t.x)
        + (t.fuente.negrita ? QStringLiteral("*") : QString());
}

class PreticketNuevoTest : public test::SitioDemoImpresion
{
protected:
    void SetUp() override
    {
        SitioDemoImpresion::SetUp();
        if (IsSkipped())
            return;
        Clock::set(QDateTime(QDate(2026, 12, 19), QTime(21, 30)));
        cMonedaDpto = QStringLiteral("EUR");
        test::apagaInterruptoresCabecera();
        Param.PreFactura = QStringLiteral("0");
        Param.ListarTiquetNuevo = 1;
        Param.lImpH5000 = QStringLiteral("0");
        Param.lImprimeNomCamareroTicket = QStringLiteral("0");
        Param.lRutaImagenPieTicket = QStringLiteral("0");
        Param.lPonOrdenPlatosxArticulo = 0;
        lLeeDeTemporal = false;
        lEsAlbaran = false;
        lActivaConexionFrontSQL = false;
        nAlbaran = 0;
        nTiquetActual = 0;
        // The page bill cuts the device name at the ";" of "device;port".
        sql(QStringLiteral(
            "UPDATE Departamentos SET Impresora1 = 'Impresora Tickets;LPT1' WHERE "
            "IdDepartamento = 1; UPDATE Impresoras SET Impresora = 'Impresora Tickets;LPT1' "
            "WHERE IdCodigoImpresora = 1 AND Impresora = 'Impresora Tickets';"));
    }
    void TearDown() override
    {
        ObjImpresion.reset();
        lLeeDeTemporal = false;
        lEsAlbaran = false;
        Clock::reset();
        SitioDemoImpresion::TearDown();
    }

    // The bill of a demo table of department 1, drawn on recording sheets; the first
    // `fallos` sheets stop drawing at the first text holding `textoFallo`.
    LlamadaPreticketNuevo cuenta(const QString &mesa = QStringLiteral("3"))
    {
        auto ll = test::llamadaDeVenta<LlamadaPreticketNuevo>(mesa);
        ll.venta.total = Importe::fromUnits(100000);
        ll.abrePagina = [this](const QString &impresora) {
            impresoras << impresora;
            auto h = std::make_unique<Hoja>(fines);
            if (fallos > 0) {
                --fallos;
                h->fallaEnTexto(textoFallo);
            }
            return Result<std::unique_ptr<DispositivoPagina>>(std::move(h));
        };
        return ll;
    }
    RegistroPagina &hoja() { return static_cast<RegistroPagina &>(*ObjImpresion); }
    QStringList vistos()
    {
        QStringList out;
        for (const TextoRegistrado &t : hoja().textos())
            out << visto(t);
        return out;
    }
    // The recorded texts from the first one that begins with `desde`, `n` of them.
    QStringList vistosDesde(const QString &desde, int n)
    {
        const QStringList v = vistos();
        for (qsizetype i = 0; i < v.size(); ++i)
            if (v[i].startsWith(desde))
                return v.mid(i, n);
        return {};
    }
    int contador(const char *columna = "Tiquet") { return test::contadorDpto(db(), 1, columna); }
    QStringList estado(const char *mesa = "3")
    {
        return test::marcasMesa(
            db(), 1, QString::fromLatin1(mesa), "N_Tiquet, Albaran, Edo, Camarero");
    }
    int errores()
    {
        return db().scalar(QStringLiteral("SELECT COUNT(*) FROM OperacionesErrores"))->toInt();
    }
    QStringList pdfs()
    {
        return QDir(carpeta.filePath(QStringLiteral("Impresora Tickets")))
            .entryList({ QStringLiteral("*.pdf") }, QDir::Files, QDir::Name);
    }
    // A fresh table of department 1 with one line of 10.00 per code.
    void mesaNueva(const QString &mesa, std::initializer_list<int> codigos)
    {
        int s = 0;
        for (int codigo : codigos)
            ASSERT_TRUE(
                db().exec(QStringLiteral("INSERT INTO TiraAbierta (Departamento, Mesa, Secuencia, "
                                         "Comensales, Categoria, Codigo, Unidades, Importe, Edo, "
                                         "N_Tiquet, Albaran, Camarero, Moneda, Imp0, Fp0, Dto) "
                                         "VALUES (1, ?, ?, 2, 1, ?, 1, 10, 'Abierta', 0, 0, 1, "
                                         "'EUR', 0, 0, 0)"),
                        { mesa, ++s, codigo })
                    .ok());
    }

    QStringList impresoras; // the printer strings the sheets were opened for
    QStringList fines; // how each sheet that went ended
    int fallos = 0;
    QString textoFallo;
};

// The number and the document line by the kind of document and where the lines are read: a
// ticket takes a number the first time, a delivery note only from the staging copy; two kinds
// write their number line into the text print file instead of the page. Each item goes to its
// place, or a blank past the one before where the recording sheet's face (0.18 cm a character)
// is too wide for it.
TEST_P(PreticketNuevoTest, DocumentLineByKind)
{
    auto nombre = data::NombreCamarero(4, 1);
    ASSERT_TRUE(nombre.ok());
    struct Caso
    {
        const char *nombre;
        bool staging, albaran, h5000, conNombre;
        // The page's document line ("%1" the number), or none; the text file's line.
        QStringList pagina;
        QByteArray texto;
        bool tomaTiquet, tomaAlbaran;
    };
    const QString n = QStringLiteral("%1");
    const Caso casos[] = {
        { "ticket", false, false, false, false,
            { "TIQUET: @0*", n + "@1.5", "Camarero: @2.7*", "4@4.5", "Pax: @5*", "4@6.5" }, {},
            true, false },
        { "ticket with the waiter's name", false, false, false, true,
            { "TIQUET: @0*", n + "@1.5", "Camarero: @2.9*", *nombre + "@4.7", "Pax: @6.86*",
                "4@7.76" },
            {}, true, false },
        { "delivery note of the open table: number 0, none taken", false, true, false, false,
            { "Albaran: @0*", "0@1.62", "Cam: @2.9*", "4@4", "Pax: @5.2*", "4@6.1" }, {}, false,
            false },
        { "delivery note with the waiter's name", false, true, false, true,
            { "Albaran: @0*", "0@1.62", "Cam: @2.9*", *nombre + "@3.8", "Pax: @5.96*", "4@6.86" },
            {}, false, false },
        { "ticket under lImpH5000: the number line in the text file", false, false, true, false, {},
            "     Tiquet    : %1", true, false },
        { "ticket from the staging copy", true, false, false, false,
            { "TIQUET: @0*", n + "@1.5", "Cam: @2.9*", "4@4", "Comensales: @5*", "4@7.16" }, {},
            true, false },
        { "delivery note from the staging copy: its number taken, in the text file", true, true,
            false, false, {}, "Albaran   : %1", false, true },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        sql(QStringLiteral("UPDATE TiraAbierta SET N_Tiquet = 0, Albaran = 0, Edo = 'Abierta' "
                           "WHERE Departamento = 1 AND Mesa = '3'"));
        Param.PreFactura = QString::fromLatin1(c.albaran ? "1" : "0");
        lEsAlbaran = c.albaran;
        Param.lImpH5000 = QString::fromLatin1(c.h5000 ? "1" : "0");
        Param.lImprimeNomCamareroTicket = QString::fromLatin1(c.conNombre ? "1" : "0");
        lLeeDeTemporal = c.staging;
        if (c.staging) {
            ASSERT_TRUE(data::stageTable(db(), 1, QStringLiteral("3")).ok());
        }
        const int tiquet = contador(), albaran = contador("Albaran");

        auto ll = cuenta();
        const Status st = ImprimePreTicketNuevo(ll);
        ASSERT_TRUE(st.ok()) << st.error().toStdString();
        EXPECT_TRUE(avisos.isEmpty()) << avisos.join(u'|').toStdString();
        EXPECT_FALSE(ll.lNif);
        EXPECT_EQ(contador(), tiquet + (c.tomaTiquet ? 1 : 0));
        EXPECT_EQ(contador("Albaran"), albaran + (c.tomaAlbaran ? 1 : 0));
        const int numero = c.tomaTiquet ? tiquet : c.tomaAlbaran ? albaran : 0;
        if (c.pagina.isEmpty()) {
            EXPECT_TRUE(vistosDesde(QStringLiteral("TIQUET: "), 1).isEmpty());
            EXPECT_TRUE(vistosDesde(QStringLiteral("Albaran: "), 1).isEmpty());
        } else {
            QStringList esperado = c.pagina;
            if (esperado[1].contains(u'%'))
                esperado[1] = esperado[1].arg(numero);
            EXPECT_EQ(vistosDesde(c.pagina[0].section(u'@', 0, 0), 6), esperado);
        }
        if (!c.texto.isEmpty()) {
            const QByteArray linea = c.texto.left(c.texto.indexOf('%'))
                + QByteArray::number(numero).rightJustified(9, ' ') + "\r\n";
            EXPECT_TRUE(ll.lineasTexto.startsWith(linea)) << ll.lineasTexto.toStdString();
        }
        // Not the staging copy: the open table is marked with the number and the kind.
        if (!c.staging) {
            const QString marca = QStringLiteral("%1/0/Pendiente/4").arg(numero);
            for (const QString &l : estado())
                EXPECT_EQ(l, marca);
            EXPECT_EQ(nTiquetActual, c.albaran ? 0 : numero);
        }
        nTiquetActual = 0;
    }
}

// Below the document line: the table and the date, the guest of the room, the column heads
// between their rules and an empty line; labels bold and positioned in centimetres, a blank
// past the item before where the face is too wide for the place.
TEST_P(PreticketNuevoTest, TableDateGuestAndColumnHeads)
{
    lActivaConexionFrontSQL = true;
    sql(QStringLiteral("UPDATE TiraAbierta SET Habitacion = '215', Nom0 = 'Ana Pérez' WHERE "
                       "Departamento = 1 AND Mesa = '3'"));
    auto ll = cuenta();
    ASSERT_TRUE(ImprimePreTicketNuevo(ll).ok());
    EXPECT_EQ(vistosDesde(QStringLiteral("Mesa:"), 10),
        QStringList({ "Mesa:@0*", "3@1.4", "Fecha:@2.7*", "19/12/2026 / 21:30@4", "Cliente: @0*",
            "215 - Ana Pérez@1.62", "@0", "Uni@0*", "Concepto@1*", "Precio@4.8*" }));
    EXPECT_EQ(vistosDesde(QStringLiteral("Precio"), 3),
        QStringList({ "Precio@4.8*", "Importe@6.06*", "@0" }));
    // The two rules across the page, 0.01 and 0.02 high, around the heads.
    const auto &reglas = hoja().reglas();
    ASSERT_GE(reglas.size(), 2u);
    const double fin = 21 - TamanoLineaLaser();
    EXPECT_DOUBLE_EQ(reglas[0].x1, 0);
    EXPECT_DOUBLE_EQ(reglas[0].x2, fin);
    EXPECT_NEAR(reglas[0].y2 - reglas[0].y1, 0.01, 1e-9);
    EXPECT_NEAR(reglas[1].y2 - reglas[1].y1, 0.02, 1e-9);

    // Without a guest name, no guest line.
    sql(QStringLiteral("UPDATE TiraAbierta SET Nom0 = NULL WHERE Departamento = 1"));
    ll = cuenta();
    ASSERT_TRUE(ImprimePreTicketNuevo(ll).ok());
    EXPECT_TRUE(vistosDesde(QStringLiteral("Cliente: "), 1).isEmpty());
}

// A part of an equal split shows the split's rows: units without decimals unless they have
// some, the product's own description when the row has none, the attribute below, then the
// part's share of the split's discount; a rule ends them.
TEST_P(PreticketNuevoTest, SplitRowsFollowTheHeads)
{
    sql(QStringLiteral(
        "UPDATE TiraAbierta SET Escote = 1, MesaEscote = 12 WHERE Departamento = 1 AND Mesa = "
        "'3'; INSERT INTO Escote (Departamento, Mesa, Secuencia, Categoria, Codigo, "
        "\"Desc\", Unidades, Importe, Atributo) VALUES (1, '12', 1, 1, 1, 'Menú del día', 2, "
        "12.5, 'sin sal'), (1, '12', 2, 1, 102, NULL, 0.5, 0.30, NULL), (1, '12', 3, 1, 1, "
        "'Otra mesa', 1, 1, NULL);"
        "UPDATE Escote SET Departamento = 2 WHERE \"Desc\" = 'Otra mesa';"));
    auto ll = cuenta();
    ASSERT_TRUE(ImprimePreTicketNuevo(ll).ok());
    // Half a unit: "0,50" cut to its field of 3.
    const QString segunda = QStringLiteral("0,5 Croquetas caseras") + QString(13, u' ')
        + QStringLiteral("  0,30   0,15@0");
    EXPECT_EQ(vistosDesde(QStringLiteral("2   Menú del día"), 3),
        QStringList({ QStringLiteral("2   Menú del día") + QString(18, u' ')
                + QStringLiteral(" 12,50  25,00@0"),
            QStringLiteral("    sin sal") + QString(23, u' ') + QStringLiteral("@0"), segunda }))
        << vistosDesde(QStringLiteral("2   Menú del día"), 3).join(u'|').toStdString();
    EXPECT_FALSE(vistos().join(u'|').contains(QStringLiteral("Otra mesa")));
    EXPECT_TRUE(vistosDesde(QStringLiteral("    Descuento"), 1).isEmpty());

    // The split recorded a charge of three times this part and 3,00 of discount within it: the
    // part shows its third, 1,00, under the rows, as included in them (unsigned); its amount
    // stays what it is.
    sql(QStringLiteral("UPDATE Escote SET CobroDivision = (SELECT SUM(Importe * Unidades) * 3 "
                       "FROM TiraAbierta WHERE Departamento = 1 AND Mesa = '3'), DtoDivision = 3"));
    ll = cuenta();
    ASSERT_TRUE(ImprimePreTicketNuevo(ll).ok());
    EXPECT_EQ(vistosDesde(QStringLiteral("    Descuento"), 1),
        QStringList({ QStringLiteral("    Descuento incluido") + QString(19, u' ')
            + QStringLiteral("  1,00@0") }));
}

// Under course order the grouped lines come by course, from the open table and from the staging
// copy alike, each course after its heading.
TEST_P(PreticketNuevoTest, CourseOrderGroupsByCourseInBothReads)
{
    Param.lPonOrdenPlatosxArticulo = 1;
    const QStringList esperado = { "Botella de Rioja cri", "*******  Orden:1", "Ensalada mixta",
        "Croquetas caseras", "*******  Orden:2", "Entrecot de ternera", "Merluza a la vasca" };
    for (bool staging : { false, true }) {
        SCOPED_TRACE(staging ? "staging copy" : "open table");
        lLeeDeTemporal = staging;
        if (staging) {
            ASSERT_TRUE(data::stageTable(db(), 1, QStringLiteral("3")).ok());
        }
        auto ll = cuenta();
        ASSERT_TRUE(ImprimePreTicketNuevo(ll).ok());
        QStringList vistosCurso;
        for (const TextoRegistrado &t : hoja().textos())
            if (t.texto.startsWith(u'*') || (t.x > 0.7 && t.x < 0.9))
                vistosCurso << t.texto.trimmed();
        EXPECT_EQ(vistosCurso, esperado) << vistosCurso.join(u'|').toStdString();
    }
}

// The page bill lays its columns out by the face in use: under DejaVu's fonts and under
// ghostscript's, in the default face and in "Courier New", poppler finds each description
// ending before its price, each price before its amount, and a label apart from its value, on
// the one row of a bill and on the short rows of several, with amounts wider than their column.
TEST_P(PreticketNuevoTest, ColumnsFollowTheFaceInUse)
{
    for (const test::JuegoFuentes &j : { test::kJuegos[0], test::kJuegos[1] }) {
        SCOPED_TRACE(j.nombre);
        if (!test::instalado(j) || test::otroJuego(j) || !test::enJuego(j))
            continue;
        if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
            GTEST_SKIP() << "poppler-utils no está instalado";
        const auto linea = [&](const char *mesa, int secuencia, const char *desc, double uds,
                               const char *importe) {
            ASSERT_TRUE(db().exec(QStringLiteral("INSERT INTO TiraAbierta (Departamento, Mesa, "
                                                 "Secuencia, Comensales, Categoria, Codigo, "
                                                 "\"Desc\", Unidades, Importe, Edo, N_Tiquet, "
                                                 "Albaran, Camarero, Moneda, Imp0, Fp0, Dto) "
                                                 "VALUES (1, ?, ?, 2, 1, 101, ?, ?, ?, "
                                                 "'Abierta', 0, 0, 4, 'EUR', 0, 0, 0)"),
                                QVariantList { QString::fromLatin1(mesa), secuencia,
                                    QString::fromUtf8(desc), uds, QString::fromLatin1(importe) })
                            .ok());
        };
        linea("75", 1, "Artículo de la carta", 1, "11.17");
        linea("76", 1, "Artículo de la carta", 1, "11.17");
        linea("76", 2, "Botella de reserva especial", 2, "1234.56");
        const QRegularExpression palabra(
            QStringLiteral("<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" "
                           "yMax=\"([\\d.]+)\">([^<]*)</word>"));
        for (const char *cara : { "Tahoma", "Courier New" }) {
            Param.lTipoLetraLaser = QString::fromLatin1(cara);
            for (const char *mesa : { "75", "76" }) {
                SCOPED_TRACE(std::string(cara) + ", table " + mesa);
                auto ll = cuenta(QString::fromLatin1(mesa));
                ll.abrePagina = nullptr; // the spool's PDF
                ASSERT_TRUE(ImprimePreTicketNuevo(ll).ok()) << avisos.join(u'|').toStdString();
                const QString pdf
                    = carpeta.filePath(QStringLiteral("Impresora Tickets/") + pdfs().last());
                const test::Salida cajas = test::ejecuta(QStringLiteral("pdftotext"),
                    { QStringLiteral("-bbox"), pdf, QStringLiteral("-") });
                ASSERT_EQ(cajas.codigo, 0) << cajas.errores.toStdString();
                // The words of each printed line, left to right: a word is on the line whose
                // height holds its middle (a bold face may stand taller than the plain one).
                struct Palabra
                {
                    double x1, x2;
                    QString texto;
                };
                struct Linea
                {
                    double y1, y2;
                    QList<Palabra> palabras;
                };
                std::vector<Linea> lineas;
                for (const auto &m : palabra.globalMatch(cajas.texto)) {
                    const double y1 = m.captured(2).toDouble(), y2 = m.captured(4).toDouble();
                    const double medio = (y1 + y2) / 2;
                    auto l = std::find_if(lineas.begin(), lineas.end(),
                        [&](const Linea &l) { return l.y1 <= medio && medio <= l.y2; });
                    if (l == lineas.end())
                        l = lineas.insert(lineas.end(), Linea { y1, y2, {} });
                    l->palabras << Palabra { m.captured(1).toDouble(), m.captured(3).toDouble(),
                        m.captured(5) };
                }
                std::sort(lineas.begin(), lineas.end(),
                    [](const Linea &a, const Linea &b) { return a.y1 < b.y1; });
                QStringList vistas;
                for (Linea &linea : lineas) {
                    QList<Palabra> &l = linea.palabras;
                    std::sort(l.begin(), l.end(),
                        [](const Palabra &a, const Palabra &b) { return a.x1 < b.x1; });
                    QStringList textos;
                    for (const Palabra &p : l)
                        textos << p.texto;
                    vistas << textos.join(u' ');
                    // Nothing drawn over or against the word before it on its line.
                    for (qsizetype i = 1; i < l.size(); ++i)
                        EXPECT_GT(l[i].x1 - l[i - 1].x2, 1.0)
                            << l[i - 1].texto.toStdString() << " | " << l[i].texto.toStdString();
                }
                const QString todo = vistas.join(u'\n');
                // Each item its own word: the waiter apart from his label, each amount apart.
                EXPECT_TRUE(todo.contains(QStringLiteral("Camarero: 4 Pax: 2")))
                    << todo.toStdString();
                EXPECT_TRUE(todo.contains(QStringLiteral("1 Artículo"))
                    && todo.contains(QStringLiteral(" 11,17 11,17\n")))
                    << todo.toStdString();
                if (QString::fromLatin1(mesa) == u"76") {
                    EXPECT_TRUE(todo.contains(QStringLiteral(" 1234,56 2469,12\n")))
                        << todo.toStdString();
                }
            }
        }
    }
}

// Printed twice, a table keeps its number and the counter moves once; each print is one PDF in
// the ticket printer's spool. A table without lines prints nothing and takes nothing.
TEST_P(PreticketNuevoTest, APrintedTableKeepsItsNumber)
{
    const int antes = contador();
    for (int vez = 0; vez < 2; ++vez) {
        auto ll = cuenta();
        ll.abrePagina = nullptr; // the real page printer
        ASSERT_TRUE(ImprimePreTicketNuevo(ll).ok());
        EXPECT_TRUE(avisos.isEmpty()) << avisos.join(u'|').toStdString();
        EXPECT_EQ(contador(), antes + 1);
        EXPECT_EQ(nTiquetActual, antes);
        EXPECT_EQ(pdfs().size(), vez + 1);
    }
    EXPECT_EQ(
        estado(), QStringList(estado().size(), QStringLiteral("%1/0/Pendiente/4").arg(antes)));

    auto vacia = cuenta(QStringLiteral("no-existe"));
    vacia.abrePagina = nullptr;
    ASSERT_TRUE(ImprimePreTicketNuevo(vacia).ok());
    EXPECT_FALSE(vacia.lNif);
    EXPECT_EQ(contador(), antes + 1);
    EXPECT_EQ(pdfs().size(), 2);
    EXPECT_EQ(errores(), 0);
}

// The pending mark: the waiter, 'Pendiente', the numbers and TicketInvitacion 0 on every line;
// from the staging copy with the screen's total at 0 the covers are cleared too, never on the
// open table.
TEST_P(PreticketNuevoTest, ThePendingMarkByWhereTheLinesAreRead)
{
    sql(QStringLiteral("UPDATE TiraAbierta SET TicketInvitacion = 9 WHERE Departamento = 1 AND "
                       "Mesa = '3'"));
    auto ll = cuenta();
    ll.venta.total = Importe();
    ASSERT_TRUE(ImprimePreTicketNuevo(ll).ok());
    for (const QString &l :
        test::marcasMesa(db(), 1, QStringLiteral("3"), "TicketInvitacion, Comensales, Edo"))
        EXPECT_EQ(l, QStringLiteral("0/4/Pendiente"));

    lLeeDeTemporal = true;
    ASSERT_TRUE(data::stageTable(db(), 1, QStringLiteral("3")).ok());
    sql(QStringLiteral("UPDATE TiraTemp SET TicketInvitacion = 9, N_Tiquet = 0"));
    const int antes = contador();
    ll = cuenta();
    ll.venta.total = Importe();
    ASSERT_TRUE(ImprimePreTicketNuevo(ll).ok());
    auto r = db().query(QStringLiteral("SELECT DISTINCT TicketInvitacion, Comensales, Edo, "
                                       "N_Tiquet FROM TiraTemp"));
    ASSERT_TRUE(r.ok());
    ASSERT_EQ(r->size(), 1);
    const QSqlRecord f = *r->begin();
    EXPECT_EQ(f.value(0).toInt(), 0);
    EXPECT_EQ(f.value(1).toInt(), 0);
    EXPECT_EQ(f.value(2).toString(), QStringLiteral("Pendiente"));
    EXPECT_EQ(f.value(3).toInt(), antes);
}

// A print from the sales screen leaves the table's default cash slot pending after its number:
// the lines net of tax (123.90 at 1.10: 112.63) less the club discount, on the first cash
// method; a handheld's print leaves the slots as they were.
TEST_P(PreticketNuevoTest, ASalesScreenPrintLeavesTheCashSlotPending)
{
    sql(QStringLiteral("UPDATE TiraAbierta SET DtoClub = 2.5 WHERE Departamento = 1 AND "
                       "Mesa = '3'"));
    const QStringList antes = test::marcasMesa(db(), 1, QStringLiteral("3"), "Fp0, Imp0");
    auto otro = cuenta();
    otro.origen = Llamador::Otro;
    ASSERT_TRUE(ImprimePreTicketNuevo(otro).ok());
    EXPECT_EQ(test::marcasMesa(db(), 1, QStringLiteral("3"), "Fp0, Imp0"), antes);
    auto ll = cuenta();
    ASSERT_TRUE(ImprimePreTicketNuevo(ll).ok());
    auto efectivo = db().scalar(QStringLiteral("SELECT MIN(IdCodFormaPago) FROM Formas_Pago "
                                               "WHERE IdDepartamento = 1 AND Tipo = 0"));
    ASSERT_TRUE(efectivo.ok());
    for (const QString &l : test::marcasMesa(db(), 1, QStringLiteral("3"), "Fp0, Edo"))
        EXPECT_EQ(l, efectivo->toString() + QStringLiteral("/Pendiente"));
    auto imp0 = db().scalar(QStringLiteral("SELECT ROUND(MIN(Imp0), 2) || '/' || "
                                           "ROUND(MAX(Imp0), 2) FROM TiraAbierta WHERE "
                                           "Departamento = 1 AND Mesa = '3'"));
    ASSERT_TRUE(imp0.ok());
    EXPECT_EQ(Importe::fromText(imp0->toString().section(u'/', 0, 0)).value(),
        Importe::fromText(QStringLiteral("110.13")).value());
    EXPECT_EQ(imp0->toString().section(u'/', 0, 0), imp0->toString().section(u'/', 1, 1));
}

// A line another terminal books between the numbering's commit and the pending slot is on no
// bill: it stays open with its own slot.
TEST_P(PreticketNuevoTest, ALineBookedAfterTheNumberingStaysOpen)
{
    mesaNueva(QStringLiteral("R1"), { 1, 2 });
    auto otra = secondConnection();
    ASSERT_TRUE(otra);
    bool reservada = false;
    GanchoTrasNumerar() = [&] {
        reservada = otra->exec(QStringLiteral("INSERT INTO TiraAbierta (Departamento, Mesa, "
                                              "Secuencia, Comensales, Categoria, Codigo, "
                                              "Unidades, Importe, Edo, N_Tiquet, Albaran, "
                                              "Camarero, Moneda, Imp0, Fp0, Dto) VALUES (1, "
                                              "'R1', 3, 2, 1, 3, 1, 10, 'Abierta', 0, 0, 7, "
                                              "'EUR', 0, 0, 0)"))
                        .ok();
    };
    struct Quita
    {
        ~Quita() { GanchoTrasNumerar() = {}; }
    } quita;
    auto ll = cuenta(QStringLiteral("R1"));
    ASSERT_TRUE(ImprimePreTicketNuevo(ll).ok());
    ASSERT_TRUE(reservada);
    auto efectivo = db().scalar(QStringLiteral("SELECT MIN(IdCodFormaPago) FROM Formas_Pago "
                                               "WHERE IdDepartamento = 1 AND Tipo = 0"));
    ASSERT_TRUE(efectivo.ok());
    const QString pendiente = QStringLiteral("Pendiente/") + efectivo->toString();
    EXPECT_EQ(test::marcasMesa(db(), 1, QStringLiteral("R1"), "Edo, Fp0, Camarero"),
        QStringList({ pendiente + QStringLiteral("/4"), pendiente + QStringLiteral("/4"),
            QStringLiteral("Abierta/0/7") }));
}

// Two terminals bill one fresh table at the same moment, each on its own connection: the
// counter moves once per table and the bill prints the number the other terminal also got.
TEST_P(PreticketNuevoTest, TwoTerminalsBillingOneTableShareOneNumber)
{
    constexpr int kMesas = 8;
    for (int m = 0; m < kMesas; ++m)
        mesaNueva(QStringLiteral("R%1").arg(m), { 1, 2, 3 });
    const int antes = contador();
    std::vector<int> suyos(kMesas, -1), nuestros(kMesas, -1);
    QStringList fallosSuyos;
    std::barrier salida(2);
    std::thread otro([&] {
        Db suya;
        const bool abierta = suya.open(database().settings()).ok();
        for (int m = 0; m < kMesas; ++m) {
            salida.arrive_and_wait();
            if (!abierta)
                continue;
            EstadoPreticketNuevo e;
            e.IdDepartamento = 1;
            e.Mesa = QStringLiteral("R%1").arg(m);
            e.Camarero = 7;
            e.venta.codDpto = 1;
            if (const Status st = NumeraPreticketNuevo(suya, e); !st.ok())
                fallosSuyos << st.error();
            else
                suyos[size_t(m)] = e.nTiquetMesa;
        }
        suya.close();
    });
    for (int m = 0; m < kMesas; ++m) {
        salida.arrive_and_wait();
        auto ll = cuenta(QStringLiteral("R%1").arg(m));
        const Status st = ImprimePreTicketNuevo(ll);
        EXPECT_TRUE(st.ok()) << st.error().toStdString();
        const QStringList linea = vistosDesde(QStringLiteral("TIQUET: "), 2);
        if (linea.size() == 2)
            nuestros[size_t(m)] = linea[1].section(u'@', 0, 0).toInt();
    }
    otro.join();
    EXPECT_TRUE(fallosSuyos.isEmpty()) << fallosSuyos.join(u'|').toStdString();
    EXPECT_EQ(suyos, nuestros);
    EXPECT_EQ(contador(), antes + kMesas);
    for (int m = 0; m < kMesas; ++m)
        for (const QString &l : estado(qPrintable(QStringLiteral("R%1").arg(m))))
            EXPECT_TRUE(l.startsWith(QString::number(nuestros[size_t(m)]) + u'/'))
                << l.toStdString();
}

// A failure once, wherever it happens, drops that run's page job, logs one error row and the
// bill starts again: one bill, the table's number kept, nobody told. Twice: two rows, the
// notice, no page job that went out; the number taken stays on the lines.
TEST_P(PreticketNuevoTest, AFailureRestartsOnceAndASecondIsTold)
{
    // A slot of the card method printed by a bill asked outside the sales screen.
    sql(QStringLiteral("UPDATE TiraAbierta SET Fp0 = 2, Imp0 = 5 WHERE Departamento = 1 AND "
                       "Mesa = '3'"));
    // The header, the column heads, the line body, the totals, the payment block, the foot.
    const char *secciones[] = { "Mesa:", "Concepto", "Ensalada mixta",
        "Base Imp.:", "Forma de Pago: ", "Gracias por su visita" };
    int numero = contador();
    for (const char *seccion : secciones) {
        SCOPED_TRACE(seccion);
        sql(QStringLiteral("DELETE FROM OperacionesErrores"));
        ObjImpresion.reset();
        fines.clear();
        textoFallo = QString::fromUtf8(seccion);
        fallos = 1;
        auto ll = cuenta();
        ll.origen = Llamador::Otro;
        const Status st = ImprimePreTicketNuevo(ll);
        ASSERT_TRUE(st.ok()) << st.error().toStdString();
        EXPECT_EQ(errores(), 1);
        EXPECT_TRUE(vistos().join(u'|').contains(textoFallo));
        EXPECT_TRUE(avisos.isEmpty()) << avisos.join(u'|').toStdString();
        EXPECT_EQ(fines, QStringList({ QStringLiteral("cancelada") }));
        EXPECT_TRUE(hoja().finalizado());
        EXPECT_FALSE(ll.lNif);
        EXPECT_EQ(contador(), numero + 1) << "the number of the first print";
        EXPECT_EQ(vistosDesde(QStringLiteral("TIQUET: "), 2).value(1),
            QStringLiteral("%1@1.5").arg(numero));
        auto fila
            = db().query(QStringLiteral("SELECT Ticket, Descripcion FROM OperacionesErrores"));
        ASSERT_TRUE(fila.ok());
        ASSERT_EQ(fila->size(), 1);
        EXPECT_EQ(fila->begin()->value(0).toInt(), numero);
        EXPECT_FALSE(fila->begin()->value(1).toString().isEmpty());
    }

    sql(QStringLiteral("DELETE FROM OperacionesErrores"));
    ObjImpresion.reset();
    fines.clear();
    textoFallo = QStringLiteral("Concepto");
    fallos = 2;
    auto ll = cuenta();
    const Status st = ImprimePreTicketNuevo(ll);
    EXPECT_FALSE(st.ok());
    EXPECT_EQ(errores(), 2);
    ASSERT_EQ(avisos.size(), 1);
    EXPECT_TRUE(avisos[0].startsWith(
        QStringLiteral("Error: No se ha podido imprimir la cuenta de la mesa 3: ")))
        << avisos[0].toStdString();
    EXPECT_TRUE(hoja().cancelado());
    EXPECT_TRUE(ll.lNif);
    EXPECT_EQ(contador(), numero + 1);
}

// The room's all-inclusive tariff is offered on each run: a run that fails and starts again
// asks again.
TEST_P(PreticketNuevoTest, TheAllInclusiveQuestionIsAskedAgainOnTheRestart)
{
    struct TodoIncluido : test::EnlaceHotelFalso
    {
        QString AllIncHabitacion(const QVariant &, int) override { return QStringLiteral(" S"); }
    };
    hotel::InstalaEnlaceHotel(std::make_shared<TodoIncluido>());
    Param.lTIncluido = QStringLiteral("1");
    textoFallo = QStringLiteral("Concepto");
    fallos = 1;
    auto ll = cuenta();
    ll.cobro.habitacion0 = QStringLiteral("215");
    const Status st = ImprimePreTicketNuevo(ll);
    hotel::InstalaEnlaceHotel(nullptr);
    Param.lTIncluido = QStringLiteral("0");
    ASSERT_TRUE(st.ok()) << st.error().toStdString();
    EXPECT_EQ(avisos.filter(QStringLiteral("Tarifa All Inclusive")).size(), 2)
        << avisos.join(u'|').toStdString();
    EXPECT_EQ(errores(), 1);
}

// A numbering that fails rolls back with its number: the second run takes that number, so one
// number is spent for one bill.
TEST_P(PreticketNuevoTest, AFailedNumberingGivesItsNumberBack)
{
    rehusa("UPDATE", QStringLiteral("TiraAbierta"),
        QStringLiteral("(SELECT COUNT(*) FROM OperacionesErrores) = 0"),
        QStringLiteral("marca rechazada"));
    const int antes = contador();
    auto ll = cuenta();
    ASSERT_TRUE(ImprimePreTicketNuevo(ll).ok());
    EXPECT_EQ(errores(), 1);
    EXPECT_TRUE(avisos.isEmpty()) << avisos.join(u'|').toStdString();
    EXPECT_EQ(contador(), antes + 1);
    EXPECT_EQ(
        vistosDesde(QStringLiteral("TIQUET: "), 2).value(1), QStringLiteral("%1@1.5").arg(antes));
    EXPECT_EQ(fines, QStringList({ QStringLiteral("cancelada") }));
}

// Bad input gets a notice, spends no number and draws nothing: a printer string without ";"
// and a department without a ticket printer (each tried twice and logged), a printer without a
// profile (its loader's notice) and a temporary folder that cannot be written.
TEST_P(PreticketNuevoTest, BadInputIsToldAndSpendsNoNumber)
{
    struct Caso
    {
        const char *nombre;
        const char *impresora; // Impresora1 of department 1; nullptr for none
        bool sinPerfil;
        bool sinTemporal;
        const char *aviso;
        int errores;
    };
    const Caso casos[] = {
        { "printer without ;", "Impresora Tickets", false, false,
            "Error: No se ha podido imprimir la cuenta de la mesa 3: La impresora «Impresora "
            "Tickets» no tiene la forma «dispositivo;puerto»",
            2 },
        { "no ticket printer", nullptr, false, false,
            "Error: No se ha podido imprimir la cuenta de la mesa 3: El departamento 1 no tiene "
            "impresora para la cuenta",
            2 },
        { "no profile", "Sin Perfil;LPT9", true, false, nullptr, 0 },
        { "no temporary folder", "Impresora Tickets;LPT1", false, true,
            "Error: No se ha podido imprimir la cuenta de la mesa 3: No se puede escribir el "
            "fichero de impresión en la carpeta temporal",
            2 },
    };
    const QByteArray tmp = qgetenv("TMPDIR");
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        avisos.clear();
        impresoras.clear();
        sql(QStringLiteral("DELETE FROM OperacionesErrores"));
        if (c.impresora) {
            ASSERT_TRUE(db().exec(QStringLiteral("UPDATE Departamentos SET Impresora1 = ? WHERE "
                                                 "IdDepartamento = 1"),
                                { QString::fromUtf8(c.impresora) })
                            .ok());
            if (!c.sinPerfil) {
                ASSERT_TRUE(db().exec(QStringLiteral("UPDATE Impresoras SET Impresora = ? WHERE "
                                                     "IdCodigoImpresora = 1 AND Impresora LIKE "
                                                     "'Impresora Tickets%'"),
                                    { QString::fromUtf8(c.impresora) })
                                .ok());
            }
        } else {
            sql(QStringLiteral("UPDATE Departamentos SET Impresora1 = NULL WHERE "
                               "IdDepartamento = 1; INSERT INTO Impresoras (IdCodigoImpresora, "
                               "Impresora, Lineas) VALUES (1, '', 0)"));
        }
        if (c.sinTemporal)
            qputenv("TMPDIR", "/proc/no-existe");
        const int antes = contador();
        auto ll = cuenta();
        const Status st = ImprimePreTicketNuevo(ll);
        qputenv("TMPDIR", tmp);
        EXPECT_EQ(contador(), antes);
        EXPECT_TRUE(impresoras.isEmpty()) << impresoras.join(u'|').toStdString();
        EXPECT_EQ(errores(), c.errores);
        EXPECT_EQ(estado().value(0).section(u'/', 2, 2), QStringLiteral("Abierta"));
        ASSERT_EQ(avisos.size(), 1) << avisos.join(u'|').toStdString();
        if (c.aviso) {
            EXPECT_EQ(avisos[0], QString::fromUtf8(c.aviso));
        }
        EXPECT_EQ(st.ok(), c.errores == 0);
    }
}

// The numbering on its own: a table whose lines went before it ran is left with none, and
// nothing is numbered.
TEST_P(PreticketNuevoTest, NumberingATableWithoutLinesTakesNothing)
{
    const int antes = contador();
    EstadoPreticketNuevo e;
    e.IdDepartamento = 1;
    e.Mesa = QStringLiteral("ida");
    e.venta.codDpto = 1;
    ASSERT_TRUE(NumeraPreticketNuevo(db(), e).ok());
    EXPECT_TRUE(e.lineas.filas.empty());
    EXPECT_EQ(e.nTiquetMesa, 0);
    EXPECT_EQ(contador(), antes);
}

KUZ_INSTANTIATE_DB_TEST(PreticketNuevoTest);

} // namespace
} // namespace preticket_nuevo
