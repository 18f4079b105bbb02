// A divided table's parts carry what the split gave them everywhere: the discounts their bills
// show add up to the table's, a modified part's Veri*factu record declares the base the part
// kept, and posted net of VAT the parts add up to the table's own net posting, kind by kind.
#include "charging/DivisionCuenta.h"
#include "charging/MesaDemo31.h"
#include "printing/bill/DatosPreticket.h"
#include "printing/bill/SeccionLineas.h"
#include "support/MiddlewareVerifactuFalso.h"

#include <QXmlStreamReader>

namespace partes_division_tests {

using namespace kuz;
using namespace kuz::terminal;
using namespace kuz::charging;
using platform::Importe;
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

    // The food, drink and other of the postings of the documents table `mesa` closed into.
    data::PartesDeApunte apuntado(const QString &mesa)
    {
        std::set<int> documentos;
        auto r = db().query(
            QStringLiteral("SELECT DISTINCT N_Tiquet FROM Tira WHERE Mesa = ?"), { mesa });
        EXPECT_TRUE(r.ok()) << t(r.error());
        for (const QSqlRecord &f : r.valueOr({}))
            documentos.insert(f.value(0).toInt());
        data::PartesDeApunte p {};
        for (const QString &a : enlace->apuntes) {
            const QStringList c = a.split(u'|');
            if (documentos.count(c.value(9).toInt()))
                for (int k = 0; k < 3; ++k)
                    p[size_t(k)] += eur(qPrintable(c.value(6 + k)));
        }
        return p;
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
};

QString kinds(const data::PartesDeApunte &p)
{
    return p[0].toString() + u'|' + p[1].toString() + u'|' + p[2].toString();
}

// Each table is split with its twin charged whole by Visa beside it, each part paid its share by
// Visa and then paid again from the browser's edit with its fiscal steps. 10,00 (7,80 + 2,20) in
// three posts 7,09 | 1,99 net of the dish, not 7,10 | 1,99 (each part's base shared over its own
// kinds) against the twin's 7,09 | 2,00; its first part's record declares 3,03, the base it kept,
// not the 3,04 its 3,34 gives; less 10 % (1,00) its bills show 0,34 + 0,33 + 0,33, not 0,33
// three times. A handheld's charge posts the parts as the window does.
TEST_P(PartesDivision, APartCarriesItsStoredSharesOnItsBillItsRecordAndItsPostings)
{
    const struct
    {
        const char *nombre;
        const char *mesa, *gemela;
        const char *plato, *agua, *dto;
        int partes;
        bool handheld = false; // the parts charged from a handheld, and not paid again
    } casos[] = {
        { "10,00 in 3", "41", "51", "7,80", "2,20", "0", 3 },
        { "30,00 less 10 % in 2", "42", "52", "20,00", "10,00", "10", 2 },
        { "0,10 + 0,20 in 2", "43", "53", "0,10", "0,20", "0", 2 },
        { "10,00 less 10 % in 3", "44", "54", "7,80", "2,20", "10", 3 },
        { "10,00 in 3 from a handheld", "45", "55", "7,80", "2,20", "0", 3, true },
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nombre);
        const QString mesa = QString::fromLatin1(c.mesa);
        const QString gemela = QString::fromLatin1(c.gemela);
        reserva(mesa, c.plato, c.agua, c.dto);
        reserva(gemela, c.plato, c.agua, c.dto);
        cobraVentana({ { "2", "" } }, gemela, eur(c.dto));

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

        // Posted net, kind by kind, as the table charged whole.
        data::PartesDeApunte partes {};
        for (const QString &parte : d->codigos) {
            const data::PartesDeApunte p = apuntado(parte);
            for (size_t k = 0; k < 3; ++k)
                partes[k] += p[k];
        }
        EXPECT_EQ(t(kinds(partes)), t(kinds(apuntado(gemela))));

        // Paid again with the fiscal steps, each part declares the base it kept.
        for (size_t i = 0; i < size_t(c.partes) && !c.handheld; ++i) {
            const QString parte = d->codigos[int(i)];
            SCOPED_TRACE(t(parte));
            const qsizetype desde = verifactu->registros().size();
            PeticionAnulacion p = peticionEn(db(), cobradoEn(db(), 1, parte));
            p.desdeEdicion = true;
            FiscalModificacion fiscal;
            const ResultadoModificacion m = modificaCon(
                std::move(p), { { "2", qPrintable(d->repartos[i].total.toString()) } }, &fiscal);
            ASSERT_EQ(m.estado, EstadoAnulacion::Hecha) << t(m.aviso.mensaje);
            for (const auto &a : fiscal.avisosVerifactu)
                ADD_FAILURE() << t(a.mensaje);
            EXPECT_EQ(t(declarada(desde).toString()), t(d->repartos[i].base.toString()));
        }
    }
}

KUZ_INSTANTIATE_DB_TEST(PartesDivision);

} // namespace partes_division_tests
