// A divided table's parts carry what the split gave them everywhere: the discounts their bills
// show add up to the table's, a modified part's Veri*factu record and TicketBAI document declare
// the base the part kept, however many times it is modified, and posted net of VAT the parts add
// up to the table's own net posting, kind by kind, at the charge, at the Z and when modified.
#include "charging/DivisionCuenta.h"
#include "charging/MesaDemo31.h"
#include "closing/CierreXZ.h"
#include "printing/bill/DatosPreticket.h"
#include "printing/bill/SeccionLineas.h"
#include "support/FirmanteTBAIFalso.h"
#include "support/MiddlewareVerifactuFalso.h"
#include "support/PeticionZ.h"

#include <QXmlStreamReader>

namespace partes_division_tests {

using namespace kuz;
using namespace kuz::terminal;
using namespace kuz::charging;
using platform::Importe;
using test::apunte;
using test::eur;
using test::Pago;
using test::t;

class PartesDivision : public test::MesaDemo31
{
protected:
    void SetUp() override
    {
        test::MesaDemo31::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // The split's article; the restaurant posts net of VAT.
        sql(QStringLiteral("INSERT INTO Productos (IdCategoria, IdProducto, Descripcion, Tipo, "
                           "Por_Comida, Por_Bebida, Por_Otros, PrecioCoste, PrecioLibre) VALUES "
                           "(90, 9, 'Parte de cuenta', 3, 0, 0, 0, 0, 0); "
                           "UPDATE Configuracion SET FamiliaEscote = 90, ArticuloEscote = 9; "
                           "UPDATE Departamentos SET EnviaFrontIvaInc = 0 WHERE "
                           "IdDepartamento = 1"));
        verifactu = std::make_unique<test::MiddlewareVerifactuFalso>();
        test::parametrosVerifactu(verifactu->url());
        sql(QStringLiteral("DELETE FROM VerifactuInit; INSERT INTO VerifactuInit (InitDone) "
                           "VALUES (0)"));
    }

    // Table `codigo` with the dish at `plato` and the water at `agua`, less `dto` per cent.
    void reserva(const QString &codigo, const char *plato, const char *agua, const char *dto)
    {
        int s = 0;
        for (const auto &[producto, importe] : { std::pair { 1, plato }, { 2, agua } })
            sql(QStringLiteral("INSERT INTO TiraAbierta (Departamento, Mesa, Secuencia, "
                               "Comensales, Categoria, Codigo, N_Tiquet, Albaran, Camarero, "
                               "Unidades, Importe, Edo, NoAplicaDto, Dto, DtoClub, TipoCargo, "
                               "Moneda, Tarifa) VALUES (1, '%1', %2, 2, 90, %3, 0, 0, 2, 1, %4, "
                               "'Abierta', 0, %5, 0, 'A', 'EUR', 'N')")
                    .arg(codigo)
                    .arg(++s)
                    .arg(producto)
                    .arg(eur(importe).toString(2).replace(u',', u'.'), QLatin1String(dto)));
    }

    // The documents table `mesa` closed into.
    std::set<int> documentos(const QString &mesa)
    {
        std::set<int> d;
        auto r = db().query(
            QStringLiteral("SELECT DISTINCT N_Tiquet FROM Tira WHERE Mesa = ?"), { mesa });
        EXPECT_TRUE(r.ok()) << t(r.error());
        for (const QSqlRecord &f : r.valueOr({}))
            d.insert(f.value(0).toInt());
        return d;
    }

    // The food, drink and other of the postings from the `desde`-th on of `documentos`.
    data::PartesDeApunte apuntado(const std::set<int> &documentos, qsizetype desde)
    {
        data::PartesDeApunte p {};
        for (const QString &a : enlace->apuntes.mid(desde)) {
            const QStringList c = a.split(u'|');
            if (documentos.count(c.value(9).toInt()))
                for (int k = 0; k < 3; ++k)
                    p[size_t(k)] += eur(qPrintable(c.value(6 + k)));
        }
        return p;
    }

    // The Z of the restaurant, every question answered yes.
    void cierraZ()
    {
        const closing::PeticionCierre p = test::peticionZ(QStringLiteral("Impresora Tickets"));
        closing::EntornoCierre entorno;
        entorno.avisos.aviso = [](const QString &, const QString &) {};
        entorno.avisos.pregunta = [](const QString &, const QString &) { return true; };
        entorno.avisos.muestra = [](const QString &) {};
        entorno.totalesDia = [] { return false; };
        EXPECT_EQ(closing::ejecutaCierre(db(), p, entorno), closing::FinCierre::Hecho);
    }

    // The day's food, drink and other as printed by the X, the waiters' X and the summed X.
    std::array<data::PartesDeApunte, 3> equis()
    {
        std::array<data::PartesDeApunte, 3> r {};
        closing::PeticionCierre camarero;
        camarero.porCamarero = true;
        closing::PeticionCierre sumado;
        sumado.todos = true;
        size_t i = 0;
        for (const closing::PeticionCierre &p : { closing::PeticionCierre(), camarero, sumado }) {
            const auto informes = cierre(p);
            EXPECT_FALSE(informes.empty());
            for (size_t k = 0; k < 3 && !informes.empty(); ++k)
                r[i][k] = eur(qPrintable(test::dia::dia(
                    informes.front(), std::array { "Comida", "Bebida", "Otros" }[k])));
            ++i;
        }
        return r;
    }

    // TicketBAI on, signing with a fake signer, Veri*factu off.
    void conTicketBai()
    {
        Param.lActivadoConexionVeriFactu = 0;
        firmante = std::make_unique<test::FirmanteTBAIFalso>();
        Param.lActivadoConexionTicketBAI = 1;
        Param.lTimeOutTBAI = 2000;
        Param.lTimeOutRespuestaTBAI = 1500;
        sql(test::SqlTicketBaiDemo(firmante->puerto()));
    }

    // The bases of the documents signed for the tax office from the `desde`-th request on.
    std::vector<Importe> firmadas(size_t desde) const
    {
        std::vector<Importe> bases;
        for (size_t i = desde; i < firmante->peticiones.size(); ++i)
            if (firmante->peticiones[i].comando == u"SIGN")
                bases.push_back(
                    Importe::fromText(test::elementoTBAI(firmante->peticiones[i].documento,
                                          QStringLiteral("BaseImponible")))
                        .valueOr(Importe()));
        return bases;
    }

    // The bases the tax agency received in the records from the `desde`-th on.
    Importe declarada(qsizetype desde) const
    {
        Importe suma;
        for (const QByteArray &r : verifactu->registros().mid(desde)) {
            QXmlStreamReader x(r);
            while (!x.atEnd())
                if (x.readNext() == QXmlStreamReader::StartElement
                    && x.name() == u"BaseImponibleOimporteNoSujeto")
                    suma += Importe::fromText(x.readElementText()).valueOr(Importe());
        }
        return suma;
    }

    std::unique_ptr<test::MiddlewareVerifactuFalso> verifactu;
    std::unique_ptr<test::FirmanteTBAIFalso> firmante;
};

QString kinds(const data::PartesDeApunte &p)
{
    return p[0].toString() + u'|' + p[1].toString() + u'|' + p[2].toString();
}

// How a case's parts are paid again once charged.
enum class Otra {
    Ninguna,
    Edicion, // the browser's edit with its fiscal steps, Veri*factu on
    SinFiscal, // the hidden key's modification, no tax link on
    TicketBai, // the browser's edit with its fiscal steps, TicketBAI on
};

// Each table is split with its twin charged whole by Visa beside it, each part paid its share by
// Visa and then paid again, twice for the first, or its last part cancelled, or both; the X, the
// waiters' X and the summed X count the parts, net of what took them back, kind by kind as the
// twin (but the cancelled part's kinds), though the modified parts' documents of the
// department's series share their numbers with the day's tickets (each read apart, not as one
// document that spends the other's payment). 10,00 (7,80 + 2,20) in three posts 7,09 | 1,99 net
// of the dish, not 7,10 | 1,99 (each part's base shared over its own kinds) against the
// twin's 7,09 | 2,00, and so do the parts' new documents, by the edit or the hidden key (not
// 0,00 | 0,00 | 9,09 of other), and the Z's postings of parts the charge does not post; its first
// part's record and signed document declare 3,03, the base it kept, not the 3,04 its 3,34 gives,
// also when modified a second time; less 10 % (1,00) its bills show 0,34 + 0,33 + 0,33, not 0,33
// three times. A handheld's charge posts the parts as the window does.
TEST_P(PartesDivision, APartCarriesItsStoredSharesOnItsBillItsRecordAndItsPostings)
{
    const struct
    {
        const char *nombre;
        const char *mesa, *gemela;
        const char *plato, *agua, *dto;
        int partes;
        Otra otra = Otra::Edicion;
        bool handheld = false; // the parts charged from a handheld
        bool porLaZ = false; // Visa posted by the Z (lCheckFront), not by the charge
        bool anula = false; // the last part cancelled at the end
    } casos[] = {
        { "10,00 in 3", "41", "51", "7,80", "2,20", "0", 3 },
        { "30,00 less 10 % in 2", "42", "52", "20,00", "10,00", "10", 2 },
        { "0,10 + 0,20 in 2", "43", "53", "0,10", "0,20", "0", 2 },
        { "10,00 less 10 % in 3", "44", "54", "7,80", "2,20", "10", 3 },
        { "10,00 in 3 from a handheld", "45", "55", "7,80", "2,20", "0", 3, Otra::Ninguna, true },
        { "10,00 in 3 by the hidden key", "46", "56", "7,80", "2,20", "0", 3, Otra::SinFiscal },
        { "10,00 less 10 % in 3 by the hidden key", "47", "57", "7,80", "2,20", "10", 3,
            Otra::SinFiscal },
        { "10,00 in 3 with TicketBAI", "48", "58", "7,80", "2,20", "0", 3, Otra::TicketBai },
        { "10,00 in 3 posted by the Z", "61", "71", "7,80", "2,20", "0", 3, Otra::Ninguna, false,
            true },
        { "10,00 less 10 % in 3 posted by the Z", "62", "72", "7,80", "2,20", "10", 3,
            Otra::Ninguna, false, true },
        { "10,00 in 3, a part cancelled", "63", "73", "7,80", "2,20", "0", 3, Otra::Ninguna, false,
            false, true },
        { "10,00 less 10 % in 3 modified, a part cancelled", "64", "74", "7,80", "2,20", "10", 3,
            Otra::Edicion, false, false, true },
        { "10,00 in 3 by the hidden key, a part cancelled", "65", "75", "7,80", "2,20", "0", 3,
            Otra::SinFiscal, false, false, true },
        { "0,10 + 0,20 in 2 from a handheld, a part cancelled", "66", "76", "0,10", "0,20", "0", 2,
            Otra::Ninguna, true, false, true },
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nombre);
        const QString mesa = QString::fromLatin1(c.mesa);
        const QString gemela = QString::fromLatin1(c.gemela);
        Param.lActivadoConexionVeriFactu = c.otra == Otra::Edicion || c.handheld ? 1 : 0;
        Param.lActivadoConexionTicketBAI = 0;
        if (c.otra == Otra::TicketBai)
            conTicketBai();
        Param.lCheckFront = QLatin1String(c.porLaZ ? "1" : "0");
        sql(QStringLiteral("UPDATE Formas_Pago SET NoActuFront = %1 WHERE IdDepartamento = 1 AND "
                           "IdCodFormaPago = 2")
                .arg(c.porLaZ ? 1 : 0));
        // The case's own postings: the documents' numbers of another series recur.
        const qsizetype inicio = enlace->apuntes.size();
        reserva(mesa, c.plato, c.agua, c.dto);
        reserva(gemela, c.plato, c.agua, c.dto);
        const std::array<data::PartesDeApunte, 3> antes = equis();
        cobraVentana({ { "2", "" } }, gemela, eur(c.dto));
        const std::array<data::PartesDeApunte, 3> conGemela = equis();
        // Each X counts the parts, net of what took them back, as it counts the twin, kind by
        // kind (but a cancelled part's kinds, `fuera`).
        const auto cuentanComoLaGemela = [&](const data::PartesDeApunte &fuera) {
            const std::array<data::PartesDeApunte, 3> dia = equis();
            for (size_t i = 0; i < 3; ++i) {
                SCOPED_TRACE((std::array { "the X", "the waiters' X", "the summed X" }[i]));
                data::PartesDeApunte suyas {}, deLaGemela {};
                for (size_t k = 0; k < 3; ++k) {
                    suyas[k] = dia[i][k] - conGemela[i][k];
                    deLaGemela[k] = conGemela[i][k] - antes[i][k] - fuera[k];
                }
                EXPECT_EQ(t(kinds(suyas)), t(kinds(deLaGemela)));
                EXPECT_NE(t(kinds(suyas)), "0,00|0,00|0,00");
            }
        };

        EntradaDivision e;
        e.departamento = 1;
        e.mesa = mesa;
        e.partes = c.partes;
        e.camarero = 2;
        e.comensales = QStringLiteral("2");
        e.moneda = QStringLiteral("EUR");
        e.articulo = { 90, 9 };
        auto d = IniciaDivision(db(), e);
        ASSERT_TRUE(d.ok()) << t(d.error());
        ASSERT_EQ(d->codigos.size(), c.partes);

        // What each part's bill shows of the table's discount, as the bills read it.
        Importe descuentos;
        for (const QString &parte : d->codigos) {
            printing::bill::OrigenPreticket o;
            o.departamento = 1;
            o.mesa = parte;
            auto lineas = printing::bill::LeeLineasPreticket(db(), o);
            ASSERT_TRUE(lineas.ok()) << t(lineas.error());
            auto escote = printing::bill::LeeEscote(1, mesa.toInt());
            ASSERT_TRUE(escote.ok()) << t(escote.error());
            auto dto = printing::bill::DescuentoEscote(*escote, *lineas);
            ASSERT_TRUE(dto.ok()) << t(dto.error());
            descuentos += *dto;
        }
        EXPECT_EQ(t(descuentos.toString()), t(d->descuento.toString()));

        for (size_t i = 0; i < size_t(c.partes); ++i) {
            const std::string total = d->repartos[i].total.toString().toStdString();
            if (c.handheld)
                cobraHandheld({ { "2", total.c_str() } }, d->codigos[int(i)], eur(total.c_str()));
            else
                cobraVentana({ { "2", total.c_str() } }, d->codigos[int(i)]);
        }
        const data::ResultadoCierre cierre
            = CierraDivision(db(), *d, QStringLiteral("Tarde"), false, QStringLiteral("1"));
        ASSERT_EQ(cierre.tipo, data::ResultadoCierre::Cerrado) << t(cierre.error);
        sql(QStringLiteral("UPDATE Formas_Pago SET NoActuFront = 0 WHERE IdDepartamento = 1 AND "
                           "IdCodFormaPago = 2"));

        // Posted net, kind by kind, as the table charged whole: at the charge, or by the Z.
        std::set<int> partes;
        for (const QString &parte : d->codigos)
            partes.merge(documentos(parte));
        const std::set<int> suya = documentos(gemela);
        if (c.porLaZ) {
            cuentanComoLaGemela({});
            const qsizetype desde = enlace->apuntes.size();
            cierraZ();
            EXPECT_EQ(t(kinds(apuntado(partes, desde))), t(kinds(apuntado(suya, desde))));
            EXPECT_NE(t(kinds(apuntado(suya, desde))), "0,00|0,00|0,00");
            // The next day opens with a table charged, so that its X has something to read.
            reserva(gemela + u'0', c.plato, c.agua, "0");
            cobraVentana({ { "1", "" } }, gemela + u'0');
            continue;
        }
        EXPECT_EQ(t(kinds(apuntado(partes, inicio))), t(kinds(apuntado(suya, inicio))));

        // Paid again, each part declares the base it kept, and its new document posts its kinds;
        // the first part a second time too.
        for (size_t i = 0; c.otra != Otra::Ninguna && i < size_t(c.partes) + 1; ++i) {
            const size_t n = i < size_t(c.partes) ? i : 0;
            const QString parte = d->codigos[int(n)];
            SCOPED_TRACE(t(parte + (i == n ? QString() : QStringLiteral(" again"))));
            const qsizetype desde = verifactu->registros().size();
            const size_t firmas = firmante ? firmante->peticiones.size() : 0;
            // The part's document standing: its last one.
            auto ultimo = db().first(QStringLiteral("SELECT Departamento, SerieTicket, N_Tiquet, "
                                                    "Albaran FROM Tira WHERE Mesa = ? AND "
                                                    "Unidades > 0 ORDER BY ID DESC"),
                { parte });
            ASSERT_TRUE(ultimo.ok() && ultimo->has_value());
            PeticionAnulacion p = peticionEn(db(), data::ClaveDocumento::de(**ultimo));
            p.desdeEdicion = c.otra != Otra::SinFiscal;
            FiscalModificacion fiscal;
            const ResultadoModificacion m = modificaCon(std::move(p),
                { { "2", qPrintable(d->repartos[n].total.toString()) } },
                c.otra == Otra::SinFiscal ? nullptr : &fiscal);
            ASSERT_EQ(m.estado, EstadoAnulacion::Hecha) << t(m.aviso.mensaje);
            for (const auto &a : fiscal.avisosVerifactu)
                ADD_FAILURE() << t(a.mensaje);
            if (c.otra == Otra::Edicion) {
                EXPECT_EQ(t(declarada(desde).toString()), t(d->repartos[n].base.toString()));
            }
            if (c.otra == Otra::TicketBai) {
                // The credit note undoes the base the part declared, the new document its own.
                const std::vector<Importe> bases = firmadas(firmas);
                ASSERT_EQ(bases.size(), 2u);
                EXPECT_EQ(t(bases[0].abs().toString()), t(d->repartos[n].base.toString()));
                EXPECT_EQ(t(bases[1].toString()), t(d->repartos[n].base.toString()));
            }
        }
        // The last part cancelled: its reversal takes back the kinds the split kept.
        data::PartesDeApunte fuera {}, fueraNeto {};
        if (c.anula) {
            const size_t n = size_t(c.partes) - 1;
            auto ultimo = db().first(QStringLiteral("SELECT Departamento, SerieTicket, N_Tiquet, "
                                                    "Albaran FROM Tira WHERE Mesa = ? AND "
                                                    "Unidades > 0 ORDER BY ID DESC"),
                { d->codigos[int(n)] });
            ASSERT_TRUE(ultimo.ok() && ultimo->has_value());
            anula(data::ClaveDocumento::de(**ultimo));
            fuera = d->repartos[n].partes;
            fueraNeto = d->repartos[n].netas;
        }
        std::set<int> modificadas;
        for (const QString &parte : d->codigos)
            modificadas.merge(documentos(parte));
        data::PartesDeApunte suyas = apuntado(suya, inicio);
        for (size_t k = 0; k < 3; ++k)
            suyas[k] -= fueraNeto[k];
        EXPECT_EQ(t(kinds(apuntado(modificadas, inicio))), t(kinds(suyas)));
        cuentanComoLaGemela(fuera);
    }
}

// A part's document without the postings its charge kept, as one charged before the charges
// kept them: cancelled, or modified by the edit or by the hidden key, its reversal takes back the
// kinds the split kept on its line (3,03 of a 3,34 part: 2,36 | 0,67 net), not the split
// article's (all of it other), and the modification posts them again.
TEST_P(PartesDivision, APartWithoutItsKeptPostingsIsTakenBackByTheKindsTheSplitKept)
{
    const struct
    {
        const char *nombre;
        const char *mesa;
        Otra otra;
    } casos[] = {
        { "cancelled", "81", Otra::Ninguna },
        { "modified by the edit", "82", Otra::Edicion },
        { "modified by the hidden key", "83", Otra::SinFiscal },
    };
    Param.lActivadoConexionVeriFactu = 0;
    // A posting's amount and kinds.
    const auto cifras = [](const QString &a, bool vuelto = false) {
        return apunte(a, vuelto).split(u'|').mid(5).join(u'|');
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nombre);
        const QString mesa = QString::fromLatin1(c.mesa);
        reserva(mesa, "7,80", "2,20", "0");
        const qsizetype inicio = enlace->apuntes.size();
        const QStringList partes = divideEn(mesa, 3, nullptr, "2");
        ASSERT_EQ(partes.size(), 3);
        const data::ClaveDocumento clave = cobradoEn(db(), 1, partes[0]);
        QStringList cargo;
        for (const QString &a : enlace->apuntes.mid(inicio))
            if (a.split(u'|').value(9).toInt() == clave.nTiquet)
                cargo << cifras(a);
        ASSERT_EQ(cargo.size(), 1) << t(enlace->apuntes.mid(inicio).join(u'\n'));
        sql(QStringLiteral("DELETE FROM ApuntesCobroFront WHERE N_Tiquet = %1").arg(clave.nTiquet));

        const qsizetype desde = enlace->apuntes.size();
        if (c.otra == Otra::Ninguna) {
            anula(clave);
        } else {
            PeticionAnulacion p = peticionEn(db(), clave);
            p.desdeEdicion = c.otra == Otra::Edicion;
            const std::string pagado = p.panel.filas[0].valor().toString().toStdString();
            FiscalModificacion fiscal;
            const ResultadoModificacion m = modificaCon(std::move(p), { { "2", pagado.c_str() } },
                c.otra == Otra::Edicion ? &fiscal : nullptr);
            ASSERT_EQ(m.estado, EstadoAnulacion::Hecha) << t(m.aviso.mensaje);
        }
        QStringList vuelta, nuevos;
        for (const QString &a : enlace->apuntes.mid(desde)) {
            const bool negativo = eur(qPrintable(a.split(u'|').value(5))) < Importe();
            (negativo ? vuelta : nuevos) << cifras(a, negativo);
        }
        EXPECT_EQ(t(vuelta.join(u' ')), t(cargo.join(u' ')));
        if (c.otra != Otra::Ninguna) {
            EXPECT_EQ(t(nuevos.join(u' ')), t(cargo.join(u' ')));
        }
    }
}

KUZ_INSTANTIATE_DB_TEST(PartesDivision);

} // namespace partes_division_tests
