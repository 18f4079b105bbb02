#include "printing/bill/PreticketLaserCundro.h"

#include "data/lookups/BloquesCliente.h"
#include "data/lookups/Departamentos.h"
#include "data/lookups/FormasPago.h"
#include "data/lookups/Precios.h"
#include "data/lookups/Productos.h"
#include "hotel/EnlaceHotel.h"
#include "platform/core/Clock.h"
#include "printing/CabeceraTicket.h"
#include "printing/PerfilImpresora.h"
#include "printing/TrabajoTexto.h"
#include "printing/bill/CalculosPago.h"
#include "printing/bill/CalculosPreticket.h"
#include "printing/bill/ComunPreticket.h"
#include "printing/bill/ImprimePreticket.h"
#include "printing/bill/PiezasPiePagina.h"
#include "printing/bill/PreticketNuevoPiezas.h"
#include "printing/bill/SeccionLineas.h"
#include "printing/bill/SeccionPagos.h"
#include "printing/page/ImpresionPagina.h"
#include "terminal/Globals.h"
#include "terminal/Interruptores.h"
#include "terminal/TerminalParams.h"

#include <QStringDecoder>

namespace kuz::printing::bill {

using platform::Importe;
using platform::Result;
using platform::Status;

Style StyleCundro()
{
    Style s;
    s.reglas = terminal::Param.lImpresionCundro != u"1";
    return s;
}

Style StyleVoskel()
{
    Style s;
    s.cundro = false;
    s.reglas = false;
    s.pruebaMoneda = false;
    s.anchoCorto = 20;
    s.productoNoImprimir = true;
    s.importesSueltos = true;
    s.firmaSoloHabitacion = true;
    return s;
}

Style StylePDA()
{
    Style s;
    s.cundro = false;
    s.reglas = false;
    s.anchoCorto = 39;
    s.pda = true;
    return s;
}

namespace {

constexpr double kTamanoGrande = 15;
const QString kPta = QStringLiteral("PTA");
const QString kEur = QStringLiteral("EUR");

QString B(int n)
{
    return QString(std::max(0, n), u' ');
}

QString D(const QString &v, int n)
{
    return nuevo::A(v, "D", n);
}

QString I(const QString &v, int n)
{
    return nuevo::A(v, "I", n);
}

QString F(Importe v, const char *mascara = "0.00")
{
    return nuevo::F(v, mascara);
}

// A description in exactly `n` characters.
QString campo(const QString &t, int n)
{
    return t.leftJustified(n, u' ', true);
}

// A factor compared as the number it is written as (1,18 is 1.18 whatever the binary).
bool esFactor(double f, double v)
{
    return qRound64(f * 10000) == qRound64(v * 10000);
}

// The rate as a plain number with the decimal comma: 7 for 0.07.
QString tasa(double f)
{
    return QString::number(qRound64(f * 100 * 10000) / 10000.0).replace(u'.', u',');
}

Result<int> tipoForma(int forma, int dpto)
{
    return data::TipoFormaPago(forma, dpto);
}

} // namespace

EtiquetasTasa EtiquetasTasaPDA(double f, bool pesetas, int tipoPago, const QString &imp)
{
    if (f < 1) {
        if (pesetas)
            return { imp + QStringLiteral("8%"), QStringLiteral("Total Pts.:") };
        return { f > 0.08 ? imp + QStringLiteral("18%") : imp + tasa(f) + u'%',
            QStringLiteral("Total Euros.:") };
    }
    if (esFactor(f, 1.16))
        return { QString(), imp + QStringLiteral("16%") };
    if (pesetas)
        return { QString(), imp + QStringLiteral("7%") };
    const bool casaOInvitacion = tipoPago == 2 || tipoPago == 3;
    return { casaOInvitacion ? imp + QStringLiteral("7%") : imp + tasa(f - 1) + u'%',
        imp + QStringLiteral("7%") };
}

Result<ValorLineas> ValoraLineasCundro(const std::vector<LineaAgrupada> &lineas, double factor,
    const QString &moneda, bool costeInvitacion, const Style &style)
{
    using R = Result<ValorLineas>;
    ValorLineas v;
    const bool pta = style.pruebaMoneda && moneda == kPta;
    const bool eur = !style.pruebaMoneda || moneda == kEur;
    for (const LineaAgrupada &l : lineas) {
        if (pta) {
            // Pesetas: unrounded, kept to the amount's four places.
            const Importe bruto = l.importe.multiplica(l.sumaUnidades, 4);
            v.neto += factor > 1 ? EntreFactor(bruto, factor, 4) : bruto;
            v.total += bruto;
        } else if (eur) {
            if (costeInvitacion) {
                auto coste = data::CosteCopaProducto(l.categoria, l.codigo);
                if (!coste.ok())
                    return R::failureOf(coste);
                const Importe c = coste->multiplica(l.sumaUnidades, 2);
                v.neto += c;
                v.total = (v.total + c).redondea(2);
            } else {
                const Importe bruto = l.importe.multiplica(l.sumaUnidades, 4);
                v.neto += (factor > 1 ? EntreFactor(bruto, factor, 4) : bruto).redondea(2);
                v.total = (v.total + bruto).redondea(2);
            }
        }
    }
    return v;
}

namespace {

struct Estado
{
    Estado(LlamadaPreticketLaser &l, const Style &s)
        : ll(l)
        , style(s)
    { }

    LlamadaPreticketLaser &ll;
    const Style &style;
    DispositivoPagina *d = nullptr;
    HojaCuenta hoja;
    SecuenciasPagina seq;
    LineasPreticket lineas;
    NumeroPreticket numero;
    double factor = 0;
    double tamano = 9;
    QString moneda;
    Importe dtoClub;
    double dto = 0;
    int comensales = 0;
    bool escote = false;
    int mesaEscote = 0;
    QString huesped;
    QString idioma;
    bool inviCoste = false; // lInviCoste with an invitation in the first slot
    bool costeInvitacion = false; // and the lines valued at cost
    bool mismaLinea = false; // the last text left the point on its line
    int formaPago = 0;
    int tipoPago = 0;
    Importe neto; // the net line total
    Importe total; // the bill total
    Importe importePago;
    Importe pagado;
    QString descripcionPago; // 10 characters once a slot is read
    Importe descontado;
    bool todoIncluido = false;

    const QSqlRecord &primera() const { return lineas.filas.front(); }
    bool pta() const { return style.pruebaMoneda && moneda == kPta; }
    bool eur() const { return !style.pruebaMoneda || moneda == kEur; }
};

// One text at x 0; `avanza` false leaves the point on the line. A line that would fall past
// the printable bottom goes to the next sheet (a failed break shows in the page's state).
void texto(Estado &e, const QString &t, bool avanza = true)
{
    if (!e.mismaLinea && !e.style.pda)
        (void)AntesDeLineaCuenta(e.hoja);
    ImprimeTexto(*e.d, e.seq.limpia(t), QStringLiteral("I"), 0, avanza);
    e.mismaLinea = !avanza;
}

void vacia(Estado &e, int n = 1)
{
    for (int i = 0; i < n; ++i)
        texto(e, QString());
}

// An amount alone, its right edge at `x`; `grande` in size 15.
void importeEn(Estado &e, const QString &importe, double x, bool grande = false)
{
    if (grande)
        nuevo::Tamano(*e.d, kTamanoGrande);
    if (!e.mismaLinea && !e.style.pda)
        (void)AntesDeLineaCuenta(e.hoja);
    ImprimeTexto(*e.d, importe, QStringLiteral("TD"), x, true);
    e.mismaLinea = false;
    if (grande)
        nuevo::Tamano(*e.d, e.tamano);
}

// A rule to `n` cm short of the page's right edge.
void regla(Estado &e, double n)
{
    ImprimeLinea(*e.d, 0, n, 0.02);
}

QString fecha()
{
    return platform::Clock::now().toString(QStringLiteral("dd-MM-yyyy"));
}

QString hora()
{
    return platform::Clock::now().toString(QStringLiteral("HH:mm"));
}

QString fechaCorta()
{
    return I(platform::Clock::now().toString(QStringLiteral("dd/MM/yyyy")), 12);
}

Result<QString> lineaCalle(int blancosHora)
{
    auto b = data::LeeBloqueCliente(0);
    if (!b.ok())
        return Result<QString>::failureOf(b);
    return b->calleIzq + B(18) + fecha() + B(blancosHora) + hora();
}

// A handheld's document line and table line.
void filasCabeceraPDA(Estado &e)
{
    const auto &P = terminal::Param;
    const bool cierre = terminal::lLeeDeTemporal;
    const bool h5000 = terminal::activo(P.lImpH5000);
    const QString tiquet = D(QString::number(e.numero.tiquet), 9);
    const QString albaran = D(QString::number(terminal::nAlbaran), 9);
    const QString camarero = QString::number(e.ll.Camarero);
    const QString pax = D(QString::number(e.comensales), 4);
    if (cierre && e.numero.esAlbaran)
        texto(e, QStringLiteral("Albaran   : ") + albaran);
    else if (cierre)
        texto(e,
            QStringLiteral("Factura   : ") + tiquet + QStringLiteral("    Camarero: ")
                + D(camarero, 4) + QStringLiteral("  Pax: ") + pax);
    else if (e.numero.esAlbaran)
        texto(e, QStringLiteral("Albaran   : ") + albaran + QStringLiteral("    Pax  : ") + pax);
    else if (h5000)
        texto(e, B(5) + QStringLiteral("Tiquet    : ") + tiquet);
    else
        texto(e,
            QStringLiteral("Tiquet    : ") + tiquet + QStringLiteral("  Camarero: ")
                + D(camarero, 3) + QStringLiteral("  Pax: ") + pax);
    const QString cuando = fecha() + QStringLiteral(" / ") + hora();
    if (h5000) {
        texto(e, B(5) + QStringLiteral("Mesa      : ") + D(e.ll.Mesa, 4) + B(9) + cuando);
        texto(e,
            B(5) + QStringLiteral("Camarero  : ") + D(camarero, 4) + B(7)
                + QStringLiteral("Pax  : ") + pax);
    } else if (terminal::activo(P.lAmpliaMesa))
        texto(e,
            QStringLiteral("Mesa      : ") + e.seq.grande + D(e.ll.Mesa, 4) + B(9) + e.seq.normal
                + cuando + e.seq.normal);
    else
        texto(e, QStringLiteral("Mesa      : ") + D(e.ll.Mesa, 4) + B(9) + cuando);
}

// The document line and the table line (the header rows of each style).
Status filasCabecera(Estado &e)
{
    if (e.style.pda) {
        filasCabeceraPDA(e);
        return {};
    }
    const auto &P = terminal::Param;
    const bool cierre = terminal::lLeeDeTemporal;
    const bool h5000 = terminal::activo(P.lImpH5000);
    const bool pelmok = terminal::activo(P.lRestPelmok);
    const QString tiquet = QString::number(e.numero.tiquet);
    const QString albaran = QString::number(terminal::nAlbaran);
    const QString pax = D(QString::number(e.comensales), 4);
    // The delivery note's line is each style's own; then H5000's outside a close and the
    // street line are both's; then each style's own ticket line.
    if (e.numero.esAlbaran && e.style.cundro)
        texto(e,
            QStringLiteral("Albaran   : ") + D(albaran, 9)
                + (cierre ? QString() : QStringLiteral("    Pax  : ") + pax));
    else if (e.numero.esAlbaran) {
        vacia(e);
        texto(e, B(10) + fechaCorta(), false);
        texto(e, B(cierre ? 50 : 55) + D(albaran, 28));
    } else if (!cierre && h5000)
        texto(e, B(5) + QStringLiteral("Tiquet    : ") + D(tiquet, 9));
    else if (pelmok) {
        auto l = lineaCalle(cierre ? 19 : 18);
        if (!l.ok())
            return Status::failureOf(l);
        texto(e, *l);
    } else if (e.style.cundro) {
        texto(e, B(80) + I(tiquet, 9));
        vacia(e, 2);
        texto(e, B(80) + fechaCorta());
        vacia(e);
        texto(e, B(80) + QStringLiteral("Mesa: ") + I(e.ll.Mesa, 5));
        vacia(e, 3);
    } else
        texto(e,
            (cierre ? QStringLiteral("Factura   : ") : QStringLiteral("Tiquet    : "))
                + I(tiquet, 9) + B(8) + QStringLiteral("Camarero: ")
                + D(QString::number(e.ll.Camarero), 3) + QStringLiteral("     Pax: ") + pax);
    // The table and waiter line.
    if (h5000) {
        texto(e,
            B(5) + QStringLiteral("Mesa      : ") + D(e.ll.Mesa, 4) + B(9) + fecha()
                + QStringLiteral(" / ") + hora());
        texto(e,
            B(5) + QStringLiteral("Camarero  : ") + D(QString::number(e.ll.Camarero), 4) + B(7)
                + QStringLiteral("Pax  : ") + pax);
    } else if (terminal::activo(P.lAmpliaMesa))
        texto(e,
            QStringLiteral("Mesa      : ") + e.seq.grande + D(e.ll.Mesa, 4) + B(9) + e.seq.normal
                + fecha() + QStringLiteral(" / ") + hora() + e.seq.normal);
    else if (pelmok)
        texto(e,
            QStringLiteral("Factura: ") + D(tiquet, 9) + B(11) + QStringLiteral("Mesa: ")
                + D(e.ll.Mesa, 4) + B(14) + QStringLiteral("  Pax: ") + pax);
    else if (!e.style.cundro) {
        vacia(e, 3);
        texto(e, B(10) + I(e.ll.Mesa, 6), false);
        texto(e, B(55) + D(QString::number(e.comensales), 28));
        vacia(e, 2);
    }
    return {};
}

Status cabecera(Estado &e)
{
    PeticionCabecera peticion;
    peticion.departamento = e.ll.venta.codDpto;
    peticion.lImprimeNif = e.ll.lNif && !e.ll.bSinNif;
    peticion.lRollo = false;
    peticion.lDatosCliente = e.ll.venta.datosCliente;
    peticion.casillaCliente = e.ll.cobro.datosCliente;
    // The header's page form draws on the page printer, which is this bill's document; it
    // leaves out the tax number under lImpresionCundro "1" and adds VOSKEL's address lines. The
    // page bill sends nothing to a text job.
    TrabajoTexto trabajo(QStringLiteral("CP1252"));
    if (Status st = EscribeCabecera(trabajo, peticion); !st.ok())
        return st;
    // The header leaves its own face; the bill's lines count characters.
    FuentePagina f = e.d->fuente();
    f.nombre = QString::fromLatin1(kFuenteFijaPagina);
    f.tamano = e.tamano;
    f.negrita = false;
    e.d->setFuente(f);
    if (Status st = filasCabecera(e); !st.ok())
        return st;

    const auto &P = terminal::Param;
    const bool h5000 = terminal::activo(P.lImpH5000);
    const QVariant hab = e.primera().value(QStringLiteral("Habitacion"));
    if (!hab.isNull()) {
        e.huesped = hotel::NombreHuespedHabitacion(hab.toString(), e.ll.IdDepartamento);
        e.idioma = hotel::IdiomaHabitacion(hab.toString(), e.ll.IdDepartamento);
    }
    const QString lineaHab
        = QStringLiteral("Hab: ") + hab.toString() + QStringLiteral(" - ") + e.huesped;
    if (!e.huesped.trimmed().isEmpty() && (h5000 || !e.style.cundro))
        texto(e, (h5000 ? B(5) : QString()) + lineaHab);

    if (e.style.pda) {
        regla(e, 6);
        if (e.moneda == kPta)
            texto(e,
                QStringLiteral("Uni Descripción                ") + B(10)
                    + QStringLiteral("P/U    Pts."));
        else if (e.moneda == kEur && h5000)
            texto(e,
                B(5) + QStringLiteral("Uni Descripción           ") + B(10)
                    + QStringLiteral("P/U    Eur."));
        else if (e.moneda == kEur)
            texto(e,
                QStringLiteral("Uni Descripción                  ") + B(20)
                    + QStringLiteral("P/U    Eur."));
        regla(e, 6);
        return {};
    }

    // The column headings.
    if (e.style.reglas)
        regla(e, 7);
    if (e.style.cundro && e.moneda == kPta)
        texto(e,
            QStringLiteral("Uni Descripción                ") + B(10)
                + QStringLiteral("P/U    Pts."));
    else if (!e.style.cundro || e.moneda == kEur) {
        if (h5000)
            texto(e,
                B(5) + QStringLiteral("Uni Descripción           ") + B(10)
                    + QStringLiteral("P/U    Eur."));
        else if (terminal::activo(P.lRestPelmok))
            texto(e,
                QStringLiteral("Unidad   Descripción                ") + B(20)
                    + QStringLiteral("       Euros."));
        else
            vacia(e);
    }
    if (e.style.reglas)
        regla(e, 7);
    return {};
}

QString lineaCompleta(const QString &uds, const QString &desc, const QString &precio,
    const QString &importe, int ancho = 25)
{
    return D(uds, 3) + u' ' + campo(desc, ancho) + B(2) + D(precio, 6) + u' ' + D(importe, 7);
}

QString unidades(double u, bool pta)
{
    return nuevo::F(u, !pta && UnidadesConDecimales(u) ? "0.00" : "#0");
}

// The split's rows as this part's share of them, then a rule.
Status lineasEscote(Estado &e)
{
    if (!e.escote)
        return {};
    const bool pesetas = e.style.pda && e.moneda == kPta;
    auto escote = LeeEscoteParte(e.ll.venta.codDpto, e.mesaEscote, e.lineas, pesetas);
    if (!escote.ok())
        return Status::failureOf(escote);
    for (const FilaEscote &f : escote->filas) {
        const QString &desc = f.texto;
        const double uds = f.unidades;
        const int ancho = e.style.anchoCorto;
        if (!e.style.pda)
            texto(e, lineaCompleta(unidades(uds, false), desc, F(f.precio), F(f.importe)));
        else if (pesetas)
            texto(e,
                lineaCompleta(
                    nuevo::F(uds, "#0"), desc, F(f.precio, "#,##0"), F(f.importe, "#,##0"), ancho));
        else if (e.moneda == kEur)
            texto(e, lineaCompleta(unidades(uds, false), desc, F(f.precio), F(f.importe), ancho));
        ++e.hoja.contador;
        if (!f.atributo.isEmpty()) {
            texto(e, B(4) + campo(f.atributo, e.style.pda ? ancho : 25));
            ++e.hoja.contador;
        }
    }
    regla(e, e.style.pda ? 7 : 9);
    return {};
}

// A grouped line's own description, else its product's.
Result<QString> descripcionAgrupada(const LineaAgrupada &l)
{
    if (!l.desc.isNull())
        return l.desc.toString();
    return data::DescripcionProducto(l.categoria, l.codigo);
}

// A handheld's grouped lines, in 39 characters and without page breaks; then a rule.
Status lineasMesaPDA(Estado &e)
{
    const bool h5000 = terminal::activo(terminal::Param.lImpH5000);
    const bool unGrupo = e.lineas.agrupadas.size() == 1;
    const int ancho = e.style.anchoCorto;
    for (const LineaAgrupada &l : e.lineas.agrupadas) {
        auto descripcion = descripcionAgrupada(l);
        if (!descripcion.ok())
            return Status::failureOf(descripcion);
        QString desc = *descripcion;
        desc = campo(desc, ancho);
        const double q = l.sumaUnidades;
        if (e.moneda == kPta) {
            texto(e,
                lineaCompleta(nuevo::F(q, "#0"), desc, F(l.importe, "#,##0"),
                    F(l.importe.multiplica(q, 4), "#,##0"), ancho));
        } else if (e.moneda == kEur) {
            if (UnidadesConDecimales(q))
                texto(e,
                    lineaCompleta(unidades(q, false), desc, F(l.importe),
                        F(l.importe.multiplica(q, 2)), ancho));
            else if (h5000)
                texto(e,
                    D(nuevo::F(q, "#0"), 3) + u' ' + desc.left(25) + B(2) + D(F(l.importe), 6)
                        + u' ' + D(F(l.importe.multiplica(q, 2)), 7));
            else if (e.costeInvitacion) {
                auto coste = data::CosteCopaProducto(l.categoria, l.codigo);
                if (!coste.ok())
                    return Status::failureOf(coste);
                texto(e,
                    lineaCompleta(
                        nuevo::F(q, "#0"), desc, F(*coste), F(coste->multiplica(q, 2)), ancho));
            } else if (q != 0) {
                texto(e, nuevo::F(q, "#0") + u' ' + desc, false);
                ImprimeTexto(*e.d, F(l.importe), QStringLiteral("TD"), unGrupo ? 7.5 : 8.0, false);
                importeEn(e, F(l.importe.multiplica(q, 2)), unGrupo ? 8.5 : 9.5);
            }
        }
        ++e.hoja.contador;
    }
    regla(e, 6);
    return {};
}

// The grouped lines, their page breaks on the profile's exact length.
Status lineasMesa(Estado &e)
{
    if (e.style.pda)
        return lineasMesaPDA(e);
    const bool h5000 = terminal::activo(terminal::Param.lImpH5000);
    const bool unGrupo = e.lineas.agrupadas.size() == 1;
    for (const LineaAgrupada &l : e.lineas.agrupadas) {
        auto descripcion = descripcionAgrupada(l);
        if (!descripcion.ok())
            return Status::failureOf(descripcion);
        QString desc = *descripcion;
        desc = campo(desc, 25);
        const double q = l.sumaUnidades;
        const bool fraccion = UnidadesConDecimales(q);
        if (e.moneda == kPta) {
            texto(e,
                lineaCompleta(nuevo::F(q, "#0"), desc, F(l.importe, "#,##0"),
                    F(l.importe.multiplica(q, 4), "#,##0")));
        } else if (e.moneda == kEur) {
            if (fraccion || h5000)
                texto(e,
                    lineaCompleta(
                        unidades(q, false), desc, F(l.importe), F(l.importe.multiplica(q, 2))));
            else if (e.costeInvitacion) {
                auto coste = data::CosteCopaProducto(l.categoria, l.codigo);
                if (!coste.ok())
                    return Status::failureOf(coste);
                texto(e,
                    lineaCompleta(nuevo::F(q, "#0"), desc, F(*coste), F(coste->multiplica(q, 2))));
            } else if (q != 0) {
                bool imprime = true;
                if (e.style.productoNoImprimir && !unGrupo) {
                    auto no = data::ProductoNoImprimir(l.categoria, l.codigo);
                    if (!no.ok())
                        return Status::failureOf(no);
                    // Not printed, and it takes no room in the page count.
                    if (*no) {
                        imprime = false;
                        --e.hoja.contador;
                    }
                }
                if (imprime) {
                    const QString corta = desc.left(e.style.anchoCorto);
                    const QString uds = nuevo::F(q, "#0");
                    const QString t = unGrupo ? B(3) + uds + u' ' + corta
                        : e.style.cundro      ? uds + u' ' + corta
                                              : uds + B(4) + corta;
                    texto(e, t, false);
                    importeEn(e, F(l.importe.multiplica(q, 2)), 8);
                }
            }
        }
        ++e.hoja.contador;
        if (Perfil.nImpLineas > 0
            && terminal::Param.nCabecera + e.hoja.contador == Perfil.nImpLineas)
            if (Status st = SaltaPaginaCuenta(e.hoja); !st.ok())
                return st;
    }
    return {};
}

// The totals with prices net of VAT (f below 1).
void totalesNetos(Estado &e)
{
    const QString imp = terminal::Param.cImpuesto;
    const double f = e.factor;
    // The percentage comes off the lines before the club amount, as the charge takes them.
    const Importe lineas = e.total;
    if (!e.dtoClub.isZero()) {
        texto(
            e, B(20) + QStringLiteral("Descuento :") + D(QStringLiteral(" -") + F(e.dtoClub), 21));
        e.total = (e.total - e.dtoClub).redondea(2);
    }
    if (e.moneda == kPta) {
        texto(e, B(20) + QStringLiteral("Subtotal  :") + D(F(e.total, "#,0"), 21));
        texto(e,
            B(20) + I(imp + QStringLiteral("8%"), 14) + u':'
                + D(F(PorFactor(e.total, f, 4), "#,0"), 21));
        texto(e,
            B(20) + QStringLiteral("Total Pts.:") + D(F(PorFactor(e.total, f + 1, 4), "#,0"), 21));
        return;
    }
    if (e.moneda != kEur)
        return;
    if (e.dto > 0) {
        const bool cobro = !e.dtoClub.isZero() && !e.costeInvitacion;
        const Importe dtoImporte = (cobro ? lineas : e.total).multiplica(e.dto / 100, 2);
        e.total = cobro ? TotalCuentaDescontada(lineas, e.dto, e.dtoClub, 1)
                        : (e.total - dtoImporte).redondea(2);
        texto(e, B(20) + QStringLiteral("Descuento :") + D(u'-' + F(dtoImporte), 21));
    }
    const Importe iva = PorFactor(e.total, f);
    const Importe conIva = PorFactor(e.total, f + 1);
    if (e.tipoPago == 3) {
        texto(e, B(20) + QStringLiteral("Subtotal  :"), false);
        importeEn(e, F(e.total), 9);
        if (f > 0.08)
            texto(e, B(20) + I(imp + QStringLiteral("18%"), 10) + u':' + D(F(iva), 21));
        else {
            texto(e, B(20) + imp + tasa(f) + QStringLiteral("%:"), false);
            importeEn(e, F(iva), 9);
        }
        regla(e, 6);
        texto(e, B(20) + QStringLiteral("Total Euros.:"), false);
        importeEn(e, F(conIva), 9);
        return;
    }
    const bool pelmok = terminal::activo(terminal::Param.lRestPelmok);
    const int m = pelmok ? 13 : 20;
    const double x = pelmok ? 9.8 : 9;
    if (terminal::Param.lWostrin != u"1") {
        texto(e,
            pelmok ? B(13) + QStringLiteral("Subtotal:") : B(25) + QStringLiteral("Subtotal  :"),
            false);
        importeEn(e, F(e.total), x);
        if (f > (pelmok ? 0.08 : 0.07))
            texto(e, B(m) + I(imp + QStringLiteral("18%"), 10) + u':' + D(F(iva), 21));
        else {
            texto(e, B(m) + imp + tasa(f) + QStringLiteral("%:"), false);
            importeEn(e, F(iva), x);
        }
        regla(e, 9);
    }
    texto(e, B(m) + QStringLiteral("Total Euros.:"), false);
    if (terminal::lLeeDeTemporal)
        importeEn(e, F(conIva), x);
    else
        importeEn(e, F(conIva), 9.8, true);
}

// The totals with VAT included (f 1 or more).
void totalesConIva(Estado &e)
{
    const auto &P = terminal::Param;
    const QString imp = P.cImpuesto;
    const double f = e.factor;
    if (!e.dtoClub.isZero()) {
        if (e.pta()) {
            texto(e,
                B(20) + QStringLiteral("Descuento :") + D(F(e.dtoClub, "#,0"), 21)
                    + QStringLiteral(" -"));
            e.total = (e.total - PorFactor(e.dtoClub, f, 4)).redondea(0);
        } else if (e.eur()) {
            texto(e,
                B(20) + QStringLiteral("Descuento :") + D(QStringLiteral(" -") + F(e.dtoClub), 21));
            // The club's VAT goes on with the lines', once, as the charge puts it.
            e.total = e.costeInvitacion ? (e.total - PorFactor(e.dtoClub, f, 4)).redondea(2)
                                        : TotalCuentaDescontada(e.neto, 0, e.dtoClub, f);
        }
    }
    if (e.moneda == kPta) {
        texto(e,
            B(8) + QStringLiteral("Total Ptas ")
                + I(imp + (esFactor(f, 1.18) ? QStringLiteral("18%") : QStringLiteral("8%")), 14)
                + QStringLiteral(" Inc:") + D(F(e.total, "#,0"), 19));
    } else if (e.moneda == kEur && esFactor(f, 1.18)) {
        texto(e,
            B(9) + QStringLiteral("Total Euros ") + I(imp + QStringLiteral("18%"), 10)
                + QStringLiteral(" Inc:") + D(F(e.total), 16));
    } else if (e.moneda == kEur) {
        if (e.dto > 0) {
            const Importe dtoImporte = e.neto.multiplica(e.dto / 100, 2);
            const Importe antes = e.total;
            e.total = e.dtoClub.isZero() || e.costeInvitacion
                ? PorFactor(e.neto - dtoImporte, f)
                : TotalCuentaDescontada(e.neto, e.dto, e.dtoClub, f);
            // Under the lines as sold, with no base between, the discount is what leaves their
            // total (with a club discount as well, the percentage's own amount).
            const Importe mostrado = e.dtoClub.isZero() ? antes - e.total : dtoImporte;
            texto(e, B(19) + QStringLiteral("Descuento :") + D(u'-' + F(mostrado), 22));
        }
        const Importe base = EntreFactor(e.total, f);
        const bool sinLineas = e.style.importesSueltos && (e.tipoPago == 2 || e.tipoPago == 3);
        if (sinLineas) {
            texto(e, B(8) + QStringLiteral("Base Imp. :") + D(F(base), 32));
            texto(e, B(8) + I(imp + QStringLiteral("8%"), 10) + u':' + D(F(e.total - base), 32));
            regla(e, 5.8);
            texto(e,
                B(8) + QStringLiteral("Total Euros ") + I(imp + QStringLiteral("8%"), 8)
                    + QStringLiteral(" Inc:") + D(F(e.total), 18));
        } else {
            if (e.hoja.contador < Perfil.nImpLineas)
                vacia(e, Perfil.nImpLineas - e.hoja.contador + 1);
            if (e.style.importesSueltos) {
                importeEn(e, F(base), 8);
                vacia(e, 2);
                importeEn(e, F(e.total - base), 8);
                vacia(e, 2);
                importeEn(e, F(e.total), 8, terminal::lLeeDeTemporal);
            } else {
                // 85 blanks lie left of each amount: the amount alone, ending at 8 cm.
                importeEn(e, F(e.total - base), 8);
                vacia(e, 3);
                importeEn(e, F(e.total), 8, true);
            }
        }
    }
    if (e.style.reglas)
        regla(e, 7);
}

// A handheld's totals: tax on top or included, the labels by their table.
void totalesPDA(Estado &e)
{
    const QString imp = terminal::Param.cImpuesto;
    const double f = e.factor;
    const bool pta = e.moneda == kPta;
    const EtiquetasTasa et = EtiquetasTasaPDA(f, pta, e.tipoPago, imp);
    if (!pta && e.moneda != kEur) {
        if (f >= 1)
            regla(e, 6);
        return;
    }
    // The percentage comes off the lines before the club amount, as the charge takes them.
    const Importe lineas = e.total;
    if (!e.dtoClub.isZero()) {
        const QString dc = pta ? D(F(e.dtoClub, "#,0"), 21) + QStringLiteral(" -")
                               : D(QStringLiteral(" -") + F(e.dtoClub), 21);
        texto(e, B(20) + QStringLiteral("Descuento :") + dc);
        const Importe menos = f < 1 ? e.dtoClub : PorFactor(e.dtoClub, f, 4);
        // In euros with VAT included the club's VAT goes on with the lines', once.
        e.total = f < 1 && pta                     ? e.total - menos
            : f >= 1 && !pta && !e.costeInvitacion ? TotalCuentaDescontada(e.neto, 0, e.dtoClub, f)
                                                   : (e.total - menos).redondea(pta ? 0 : 2);
    }
    if (f < 1) {
        if (pta) {
            texto(e, B(20) + QStringLiteral("Subtotal  :") + D(F(e.total, "#,0"), 21));
            texto(e, B(20) + I(et.impuesto, 14) + u':' + D(F(PorFactor(e.total, f, 4), "#,0"), 21));
            texto(e, B(20) + et.total + D(F(PorFactor(e.total, f + 1, 4), "#,0"), 21));
            return;
        }
        if (e.dto > 0) {
            const bool cobro = !e.dtoClub.isZero() && !e.costeInvitacion;
            const Importe dtoImporte = (cobro ? lineas : e.total).multiplica(e.dto / 100, 2);
            e.total = cobro ? TotalCuentaDescontada(lineas, e.dto, e.dtoClub, 1)
                            : (e.total - dtoImporte).redondea(2);
            texto(e, B(20) + QStringLiteral("Descuento :") + D(u'-' + F(dtoImporte), 21));
        }
        if (e.tipoPago == 3 || terminal::Param.lWostrin != u"1") {
            texto(e, B(20) + QStringLiteral("Subtotal  :"), false);
            importeEn(e, F(e.total), 9);
            const Importe iva = PorFactor(e.total, f);
            if (f > 0.08)
                texto(e, B(20) + I(et.impuesto, 10) + u':' + D(F(iva), 21));
            else {
                texto(e, B(20) + et.impuesto + u':', false);
                importeEn(e, F(iva), 9);
            }
            regla(e, 6);
        }
        texto(e, B(20) + et.total, false);
        importeEn(e, F(PorFactor(e.total, f + 1)), 9, e.tipoPago != 3 && !terminal::lLeeDeTemporal);
        return;
    }
    if (pta)
        texto(e,
            B(8) + QStringLiteral("Total Ptas ") + I(et.total, 14) + QStringLiteral(" Inc:")
                + D(F(e.total, "#,0"), 19));
    else if (esFactor(f, 1.16))
        texto(e,
            B(9) + QStringLiteral("Total Euros ") + I(et.total, 10) + QStringLiteral(" Inc:")
                + D(F(e.total), 16));
    else {
        if (e.dto > 0) {
            const Importe dtoImporte = e.neto.multiplica(e.dto / 100, 2);
            const Importe antes = e.total;
            e.total = e.dtoClub.isZero() || e.costeInvitacion
                ? PorFactor(e.neto - dtoImporte, f)
                : TotalCuentaDescontada(e.neto, e.dto, e.dtoClub, f);
            // Under the lines as sold, with no base between, the discount is what leaves their
            // total (with a club discount as well, the percentage's own amount).
            const Importe mostrado = e.dtoClub.isZero() ? antes - e.total : dtoImporte;
            texto(e, B(19) + QStringLiteral("Descuento :") + D(u'-' + F(mostrado), 22));
        }
        const Importe base = EntreFactor(e.total, f);
        texto(e, B(8) + QStringLiteral("Base Imp. :") + D(F(base), 32));
        texto(e, B(8) + I(et.impuesto, 10) + u':' + D(F(e.total - base), 32));
        regla(e, 0);
        texto(e,
            B(8) + QStringLiteral("Total Euros ") + I(et.total, 8) + QStringLiteral(" Inc:")
                + D((terminal::lLeeDeTemporal ? QString() : e.seq.grande) + F(e.total), 18));
    }
    regla(e, 6);
}

Status totales(Estado &e)
{
    if (e.style.reglas)
        regla(e, 7);
    auto fp0 = LeeSlotPago(e.primera(), 0);
    if (!fp0.ok())
        return Status::failureOf(fp0);
    e.formaPago = fp0->formaPago;
    e.importePago = e.inviCoste ? e.total : fp0->importe;
    auto tipo = tipoForma(e.formaPago, e.ll.venta.codDpto);
    if (!tipo.ok())
        return Status::failureOf(tipo);
    e.tipoPago = *tipo;
    if (e.style.pda)
        totalesPDA(e);
    else if (e.factor < 1)
        totalesNetos(e);
    else
        totalesConIva(e);
    return {};
}

QString etiquetaForma(const Estado &e)
{
    return B(5) + QStringLiteral("Forma de Pago: ") + e.descripcionPago + QStringLiteral(": ");
}

QString etiquetaHabitacion(const SlotPago &s)
{
    return QStringLiteral("Forma de Pago: Hab./Sal. ") + s.habitacion.toString()
        + QStringLiteral(" :");
}

void lineasAutorizacion(Estado &e, const SlotPago &s)
{
    const QString n = s.nombre;
    texto(e,
        B(5) + QStringLiteral("Aut ") + s.habitacion.toString() + n.left(1) + n.mid(2, 2) + u' '
            + n.mid(4));
    const QChar k = n.size() > 2 ? n.at(2) : QChar();
    if (k == u'B')
        texto(e, B(5) + QStringLiteral("Bono Personal"));
    else if (k == u'I')
        texto(e, B(5) + QStringLiteral("Invitacion"));
    else if (k == u'P')
        texto(e, B(5) + QStringLiteral("Pruebas Menú"));
}

// One slot's lines and its share of the paid total, by the VAT figure and payment type.
void slot(Estado &e, int i, const SlotPago &s)
{
    const double f = e.factor;
    const bool ventas = e.ll.origen == Llamador::Ventas;
    const bool imprime = !(terminal::activo(terminal::Param.lTavon) && !terminal::lLeeDeTemporal);
    const bool wostrin = terminal::Param.lWostrin == u"1";
    const int tipo = e.tipoPago;
    Importe &pago = e.importePago;
    const auto formaLarga = [&] {
        if (i == 0 && Perfil.nImpLineas > 0) {
            vacia(e);
            texto(e, etiquetaForma(e), false);
            importeEn(e, F(pago), 8, true);
        } else if (i == 0) {
            if (!wostrin)
                texto(e, etiquetaForma(e) + D((f > 1 ? QString() : e.seq.grande) + F(pago), 21));
        } else {
            texto(e, etiquetaForma(e), false);
            importeEn(e, F(pago), 8, true);
        }
    };
    const auto invitacionEuros = [&](double conversion) {
        if (i == 0) {
            vacia(e);
            texto(e, B(5) + QStringLiteral("Forma de Pago: ") + e.descripcionPago + u':', false);
            pago = PorFactor(pago, conversion);
            importeEn(e, F(pago), 8);
            e.huesped = s.habitacion.toString();
        } else {
            texto(e, B(20) + e.descripcionPago + u':', false);
            importeEn(e, F(pago), 8);
        }
    };
    if (f > 1) {
        if (tipo == 0 || tipo == 1 || tipo == 4 || tipo == 2) {
            pago = PorFactor(pago, f);
            e.pagado += pago;
            pago = AjusteCentimo(e.total, pago);
            if ((tipo != 2 && ventas) || !imprime)
                return;
            if (tipo != 2)
                return formaLarga();
            if (i == 0)
                vacia(e);
            texto(e, etiquetaHabitacion(s), false);
            importeEn(e, F(pago), 8, true);
        } else if (tipo == 3) {
            if (imprime)
                invitacionEuros(f);
            lineasAutorizacion(e, s);
            e.pagado += pago;
        }
        return;
    }
    if (tipo == 0 || tipo == 1 || tipo == 4) {
        pago = PorFactor(pago, 1 + f);
        e.pagado += pago;
        if (ventas || !imprime)
            return;
        return formaLarga();
    }
    if (ventas || (tipo != 2 && tipo != 3))
        return;
    if (tipo == 2) {
        if (imprime) {
            if (e.pta()) {
                const QString cuerpo = QStringLiteral("Hab./Sal. ") + D(s.habitacion.toString(), 4)
                    + QStringLiteral(" :") + D(F(pago, "#,0"), 21);
                texto(e, i == 0 ? QStringLiteral("Forma de Pago: ") + cuerpo : B(10) + cuerpo);
            } else if (e.eur()) {
                if (i == 0)
                    vacia(e);
                texto(e, etiquetaHabitacion(s), false);
                importeEn(e, F(PorFactor(pago, 1 + f)), 8, true);
            }
        }
        e.pagado += pago;
        return;
    }
    if (!imprime) {
        e.pagado += pago;
        return;
    }
    if (e.pta())
        texto(e,
            (i == 0 ? B(5) + QStringLiteral("Forma de Pago: ") + e.descripcionPago + u':'
                    : B(20) + e.descripcionPago + u':')
                + D(F(pago, "#,0"), 21));
    else if (e.eur())
        invitacionEuros(1 + f);
    lineasAutorizacion(e, s);
    e.pagado += pago;
}

// A handheld's slot: its rows by the VAT figure, payment type, slot and currency, and its share
// of the paid total. A handheld is no window of the sales screen: only lTavon outside a close
// keeps the rows back.
void slotPDA(Estado &e, int i, const SlotPago &s)
{
    const double f = e.factor;
    const bool retiene = terminal::activo(terminal::Param.lTavon) && !terminal::lLeeDeTemporal;
    const bool pta = e.moneda == kPta;
    const bool eur = e.moneda == kEur;
    const bool filas = !retiene && (pta || eur);
    const int tipo = e.tipoPago;
    Importe &pago = e.importePago;
    const QString forma = B(5) + QStringLiteral("Forma de Pago: ");
    const QString hab = s.habitacion.toString();
    // An amount in N21 in the currency, the euro one after the enlarging sequence.
    const auto n21 = [&](Importe v, bool grande = true) {
        return pta ? D(F(v, "#,0"), 21) : D((grande ? e.seq.grande : QString()) + F(v), 21);
    };
    const auto habitacionPta = [&] {
        const QString cuerpo
            = QStringLiteral("Hab./Sal. ") + D(hab, 4) + QStringLiteral(" :") + n21(pago);
        texto(e, i == 0 ? QStringLiteral("Forma de Pago: ") + cuerpo : B(10) + cuerpo);
    };
    if (f > 1) {
        if (tipo == 0 || tipo == 1 || tipo == 4 || tipo == 2) {
            e.pagado += pago;
            pago = AjusteCentimo(e.total, pago);
            if (!filas)
                return;
            if (tipo == 2 && (pta || i > 0))
                habitacionPta();
            else if (tipo == 2)
                texto(e,
                    QStringLiteral("Forma de Pago: Hab./Sal. ") + D(hab, 4) + QStringLiteral(" :")
                        + D(e.seq.grande + F(pago), 19));
            else if (i == 0)
                texto(e,
                    (pta ? B(4) + QStringLiteral("Forma de Pago: ") : forma) + e.descripcionPago
                        + QStringLiteral(": ") + n21(pago));
            else
                texto(e, B(20) + e.descripcionPago + QStringLiteral(": ") + n21(pago));
        } else if (tipo == 3) {
            if (filas && i == 0 && eur) {
                texto(e, forma + e.descripcionPago + u':' + n21(e.total));
                e.huesped = hab;
            } else if (filas)
                texto(e, (i == 0 ? forma : B(20)) + e.descripcionPago + u':' + n21(pago, i > 0));
            lineasAutorizacion(e, s);
            e.pagado += pago;
        }
        return;
    }
    if (tipo == 0 || tipo == 1 || tipo == 4) {
        if (eur)
            pago = PorFactor(pago, f + 1);
        e.pagado += pago;
        if (!filas)
            return;
        if (pta)
            texto(
                e, (i == 0 ? forma : B(20)) + e.descripcionPago + QStringLiteral(": ") + n21(pago));
        else if (i == 0 && Perfil.nImpLineas > 0) {
            vacia(e);
            texto(e, forma + e.descripcionPago + QStringLiteral(": "), false);
            importeEn(e, F(pago), 9, true);
        } else if (i == 0) {
            if (terminal::Param.lWostrin != u"1")
                texto(e, forma + e.descripcionPago + QStringLiteral(": ") + n21(pago));
        } else {
            texto(e, forma + e.descripcionPago + QStringLiteral(": "), false);
            importeEn(e, F(pago), 9.8, true);
        }
        return;
    }
    if (tipo != 2 && tipo != 3)
        return;
    if (retiene) {
        e.pagado += pago;
        return;
    }
    if (tipo == 2) {
        if (pta)
            habitacionPta();
        else if (eur) {
            texto(
                e, QStringLiteral("Forma de Pago: Hab./Sal. ") + hab + QStringLiteral(" :"), false);
            importeEn(e, F(PorFactor(pago, f + 1)), 9, true);
        }
        e.pagado += pago;
        return;
    }
    if (pta)
        texto(e, (i == 0 ? forma : B(20)) + e.descripcionPago + u':' + n21(pago));
    else if (eur) {
        texto(e, (i == 0 ? forma : B(20)) + e.descripcionPago + u':', false);
        if (i == 0)
            pago = PorFactor(pago, f + 1);
        importeEn(e, F(pago), 9);
        if (i == 0)
            e.huesped = hab;
    }
    lineasAutorizacion(e, s);
    e.pagado += pago;
}

Status pagos(Estado &e)
{
    TrabajoTexto conversor(QStringLiteral("CP1252"));
    QStringDecoder cp1252("windows-1252");
    for (int i = 0; i < kSlotsPago; ++i) {
        auto s = LeeSlotPago(e.primera(), i);
        if (!s.ok())
            return Status::failureOf(s);
        if (s->importe.isZero())
            break;
        e.formaPago = s->formaPago;
        e.importePago = s->importe;
        auto forma = LeeFormaSlotPago(s->formaPago, e.ll.venta.codDpto, conversor);
        if (!forma.ok())
            return Status::failureOf(forma);
        e.tipoPago = forma->tipo;
        QString desc = cp1252(forma->descripcion);
        desc.remove(QChar(0));
        e.descripcionPago = campo(desc, 10);
        if (e.tipoPago < 0 || e.tipoPago > 4)
            continue;
        if (e.style.pda)
            slotPDA(e, i, *s);
        else
            slot(e, i, *s);
    }
    if (terminal::Param.lWostrin != u"1")
        vacia(e);
    return {};
}

void resumen(Estado &e)
{
    const QString imp = terminal::Param.cImpuesto;
    const double f = e.factor;
    // A handheld's bill sums its own lines: the screen may show another table.
    if (!e.style.pda)
        e.total = e.ll.venta.total;
    if (f > 1) {
        if (!e.dtoClub.isZero()) {
            const Importe club = PorFactor(e.dtoClub, f, 4);
            if (e.pta()) {
                texto(e,
                    B(20) + QStringLiteral("Dto. Club :") + D(F(club, "#,0"), 21)
                        + QStringLiteral(" -"));
                e.total = (e.total - club).redondea(0);
            } else if (e.eur()) {
                texto(e,
                    B(20) + QStringLiteral("Dto. Club :") + D(F(club), 21) + QStringLiteral(" -"));
                e.total = (e.total - club).redondea(2);
            }
        }
        if (e.style.pda && e.eur()) {
            texto(e,
                B(11) + e.seq.negrita + QStringLiteral(" Euro  ") + I(imp, 8)
                    + QStringLiteral(" Incl.: ") + D(e.seq.grande + F(e.total), 21));
            texto(e,
                B(11) + I(imp, 5) + QStringLiteral(" (") + D(nuevo::F((f - 1) * 100, "0.00"), 5)
                    + QStringLiteral("%)"));
        } else if (e.pta()) {
            texto(e,
                B(11) + e.seq.negrita + QStringLiteral(" Pts  ") + I(imp, 8)
                    + QStringLiteral(" Incl.: ") + D(F(e.total, "#,0"), 21));
            texto(e,
                B(11) + I(imp, 5) + QStringLiteral(" (") + D(nuevo::F((f - 1) * 100, "0.00"), 5)
                    + QStringLiteral("%)"));
        }
        return;
    }
    if (!e.dtoClub.isZero()) {
        texto(e,
            B(20) + QStringLiteral("Dto. Club :") + D(F(e.dtoClub, "#,0"), 21)
                + QStringLiteral(" -"));
        e.total = e.total - e.dtoClub;
    }
    if (e.moneda == kPta) {
        texto(e, B(11) + QStringLiteral("Sub   Total        :") + D(F(e.total, "#,0"), 21));
        texto(e,
            B(11) + I(imp, 8) + QStringLiteral(" (") + D(nuevo::F(f * 100, "0.00"), 5)
                + QStringLiteral("%)  :") + D(F(PorFactor(e.total, f, 4), "#,0"), 21));
        texto(e,
            B(11) + e.seq.negrita + QStringLiteral(" Pts  ") + I(imp, 5)
                + QStringLiteral(" Incl.  :") + D(F(PorFactor(e.total, 1 + f, 4), "#,0"), 21));
    }
}

// The amount in the other currency, by the tax-number flag, the VAT figure and the discount.
void otraMoneda(Estado &e)
{
    const double cambio = terminal::nCambioEuro;
    if (!terminal::activo(terminal::Param.lMuestraPta) || cambio <= 0)
        return;
    const auto euros = [&](Importe v, bool tam) {
        texto(e,
            OtraMonedaPagina(QStringLiteral("Euros     : "), F(EnEuros(v, cambio)), 20,
                tam ? e.seq.normal : QString()));
    };
    const auto pesetas = [&](Importe v, int ancho, bool tam) {
        texto(e,
            OtraMonedaPagina(QStringLiteral("Ptas      : "), F(EnPesetas(v, cambio), "#,0"), ancho,
                tam ? e.seq.normal : QString()));
    };
    const bool nif = e.ll.lNif;
    const bool mayor = e.factor > 1;
    // VOSKEL prints the euro department's lines whatever the currency, but in the one case
    // (no tax number, VAT included) where the currency still chooses.
    const bool porMoneda = e.style.pruebaMoneda || (!nif && mayor);
    const bool pta = porMoneda && e.moneda == kPta;
    const bool eur = !porMoneda || e.moneda == kEur;
    if (!pta && !eur)
        return;
    if (nif) {
        const bool tam = mayor && e.huesped.isEmpty();
        return pta ? euros(e.pagado, tam) : pesetas(e.pagado, 8, tam);
    }
    if (mayor) {
        if (pta)
            return euros(e.dto > 0 ? PagoDescontado(e.importePago, e.dto) : e.pagado, true);
        return pesetas(e.pagado, 20, true);
    }
    if (e.dto > 0)
        return pta ? euros(e.descontado, false) : pesetas(e.descontado, 20, false);
    if (pta)
        return euros(e.pagado, false);
    texto(
        e, OtraMonedaPagina(QStringLiteral("Ptas  : "), F(EnPesetas(e.pagado, cambio), "#,0"), 8));
}

Status pagosYResumen(Estado &e)
{
    auto imp0 = LeeSlotPago(e.primera(), 0);
    if (!imp0.ok())
        return Status::failureOf(imp0);
    if (!imp0->importe.isZero() || terminal::Param.lTIncluido == u"1") {
        if (Status st = pagos(e); !st.ok())
            return st;
    } else
        resumen(e);
    const QString mascara = e.pta() ? QStringLiteral("#,0") : QStringLiteral("0.00");
    const bool conMoneda = e.pta() || e.eur();
    if (((e.ll.venta.bTarifa[2] && terminal::Param.lTIncluido == u"1") || e.todoIncluido)
        && conMoneda)
        texto(e,
            B(5) + QStringLiteral("Forma de Pago: All Inclusive")
                + D(nuevo::F(e.importePago, mascara.toLatin1().constData()), 19));
    if (e.dto > 0) {
        if (!terminal::lLeeDeTemporal) {
            e.descontado = PagoDescontado(e.importePago, e.dto);
            if (conMoneda)
                texto(e,
                    B(5) + QStringLiteral("Forma de Pago: ") + e.descripcionPago + u':'
                        + D(nuevo::F(e.descontado, mascara.toLatin1().constData()), 21));
        }
        vacia(e);
        texto(e,
            B(11) + QStringLiteral("         Descuento :") + D(nuevo::F(e.dto, "0.00"), 21) + u'%');
        vacia(e);
    }
    auto tips = Importe::fromVariant(e.primera().value(QStringLiteral("Tips")), Importe());
    if (!tips.ok())
        return Status::failureOf(tips);
    if (*tips > Importe()) {
        vacia(e);
        texto(e,
            B(11)
                + (e.style.pda ? QStringLiteral("Tips: ") : nuevo::TrTexto("Otros Servicios   : "))
                + D(F(*tips), 21));
        vacia(e);
    }
    otraMoneda(e);
    vacia(e);
    return {};
}

// A handheld's foot: the letterhead, received and change, the thanks (centred for a room
// without a language), the signature box, the German thanks, the signature block and the
// trailing lines of continuous paper.
Status piePDA(Estado &e)
{
    const auto &P = terminal::Param;
    const bool cierre = terminal::lLeeDeTemporal;
    auto membrete = MembreteDrumeloPagina(e.seq.normal);
    if (!membrete.ok())
        return Status::failureOf(membrete);
    QStringList l = *membrete;
    l << RecibidoCambioPagina(e.ll.cobro, cierre);
    if (Status st = DibujaLineasPie(e.hoja, l, e.seq); !st.ok())
        return st;
    l.clear();
    if (P.lWostrin != u"1" && P.lGracias != u"0") {
        if (P.lGracias != u"2" && e.idioma.isEmpty())
            ImprimeTexto(
                *e.d, QStringLiteral("GRACIAS POR SU VISITA"), QStringLiteral("C"), 0, true);
        else
            l << GraciasPagina(e.idioma);
    }
    if (terminal::activo(P.lFenko) && !cierre)
        l << CajaFirmaPagina();
    l << GraciasAlemanPagina();
    if (terminal::activo(P.lFirma)) {
        l << QString();
        if (P.lFenko != u"1" && !(P.PreFactura == u"0" && e.huesped.isEmpty())) {
            if (terminal::activo(P.lKestova))
                l << B(5) + QStringLiteral("Hab: ")
                        + e.primera().value(QStringLiteral("Habitacion")).toString()
                        + QStringLiteral(" - ") + e.huesped;
            const QString raya = B(6) + QString(18, u'_');
            l << raya << QString() << B(40) + QStringLiteral("Hab:_____") << QString() << QString()
              << raya;
        }
        l << QString();
    }
    if ((terminal::activo(P.l5000) && !cierre) || Perfil.nImpLineas == 0)
        l << QString() << QString() << QString() << QString();
    return DibujaLineasPie(e.hoja, l, e.seq);
}

Status pie(Estado &e)
{
    if (e.style.pda)
        return piePDA(e);
    const auto &P = terminal::Param;
    const bool cierre = terminal::lLeeDeTemporal;
    QStringList l;
    auto membrete = MembreteDrumeloPagina(e.seq.normal);
    if (!membrete.ok())
        return Status::failureOf(membrete);
    l << *membrete << RecibidoCambioPagina(e.ll.cobro, cierre) << GraciasPagina(e.idioma);
    if (terminal::activo(P.lFenko) && !cierre)
        l << CajaFirmaPagina();
    l << GraciasAlemanPagina();
    if (terminal::activo(P.lFirma) && P.lFenko != u"1"
        && !(P.PreFactura == u"0" && e.huesped.isEmpty())) {
        const QString hab = terminal::activo(P.lKestova) ? B(5) + QStringLiteral("Hab: ")
                + e.primera().value(QStringLiteral("Habitacion")).toString() + QStringLiteral(" - ")
                + e.huesped
                                                         : QString();
        if (!e.style.firmaSoloHabitacion)
            l << LineasFirmaPagina(hab);
        else if (!hab.isEmpty())
            l << LineasFirmaPagina(hab, true);
    }
    if ((terminal::activo(P.l5000) && !cierre) || Perfil.nImpLineas == 0)
        l << QString() << QString() << QString() << QString();
    return DibujaLineasPie(e.hoja, l, e.seq);
}

enum class Fin { Impresa, SinLineas };

Result<Fin> corrida(Estado &e, const QString &impresora)
{
    using R = Result<Fin>;
    LlamadaPreticketLaser &ll = e.ll;
    auto iva = PerfilCuentaPagina(ll.IdDepartamento, ll.venta.codDpto, impresora);
    if (!iva.ok())
        return R::failureOf(iva);
    e.factor = *iva;
    e.moneda = terminal::cMonedaDpto.trimmed();
    auto seq = SecuenciasPerfilPagina();
    if (!seq.ok())
        return R::failureOf(seq);
    e.seq = *seq;

    // Numbered and marked pending over the rows read, in one transaction before the document.
    OrigenPreticket o;
    o.departamento = ll.IdDepartamento;
    o.mesa = ll.Mesa;
    o.staging = terminal::lLeeDeTemporal;
    auto numerado = NumeraCuentaPagina(o, ll.venta.codDpto, ll.Camarero, e.lineas);
    if (!numerado.ok())
        return R::failureOf(numerado);
    if (e.lineas.filas.empty())
        return Fin::SinLineas;
    e.numero = *numerado;

    const QSqlRecord &r = e.primera();
    auto club = Importe::fromVariant(r.value(QStringLiteral("DtoClub")), Importe());
    if (!club.ok())
        return R::failureOf(club);
    e.dtoClub = *club;
    e.comensales = r.value(QStringLiteral("Comensales")).toInt();
    e.dto = r.value(QStringLiteral("Dto")).toDouble();
    e.escote = r.value(QStringLiteral("Escote")).toInt() != 0;
    e.mesaEscote = r.value(QStringLiteral("MesaEscote")).toInt();
    auto slot0 = LeeSlotPago(r, 0);
    if (!slot0.ok())
        return R::failureOf(slot0);
    auto tipo0 = tipoForma(slot0->formaPago, ll.venta.codDpto);
    if (!tipo0.ok())
        return R::failureOf(tipo0);
    const bool inviCoste = terminal::activo(terminal::Param.lInviCoste) && *tipo0 == 3;
    e.inviCoste = inviCoste;
    e.costeInvitacion = inviCoste && (e.moneda == kEur || !e.style.pruebaMoneda);
    auto valor
        = ValoraLineasCundro(e.lineas.agrupadas, e.factor, e.moneda, e.costeInvitacion, e.style);
    if (!valor.ok())
        return R::failureOf(valor);
    e.neto = valor->neto;
    e.total = valor->total;

    // The pending slot, after the numbering's commit, on the rows it read.
    // No charge is open behind a handheld: no all-inclusive room of its own.
    e.todoIncluido = !e.style.pda && terminal::cHabitacionAllInc.trimmed() == QLatin1String("S");
    const bool casoA = ll.origen == Llamador::Ventas || e.todoIncluido;
    if (casoA || inviCoste) {
        int forma = slot0->formaPago;
        if (casoA) {
            auto f = FormaPagoPendiente(e.todoIncluido, ll.venta.codDpto);
            if (!f.ok())
                return R::failureOf(f);
            forma = *f;
        }
        if (Status st = GuardaPagoPendiente(
                terminal::lLeeDeTemporal, e.lineas.ids, e.neto - e.dtoClub, forma);
            !st.ok())
            return R::failureOf(st);
        if (casoA && ll.origen == Llamador::Ventas && ll.refrescaMesas)
            ll.refrescaMesas();
    }

    auto abierta = AbreDocumentoCuenta(ll.abrePagina, impresora);
    if (!abierta.ok())
        return R::failureOf(abierta);
    DispositivoPagina &d = **abierta;
    e.d = &d;
    e.hoja.d = &d;
    PreparaPaginaCuenta(d);
    e.tamano = d.fuente().tamano;

    if (Status st = DibujaBloquesCuenta<Estado>(d, e,
            { { cabecera, "Cabecera" }, { lineasEscote, "Escote" }, { lineasMesa, "Líneas" },
                { totales, "Totales" }, { pagosYResumen, "Pagos" }, { pie, "Pie" } });
        !st.ok())
        return R::failureOf(st);
    if (Status st = TerminaDocumentoCuenta(d, ll.venta.noImpresion); !st.ok())
        return R::failureOf(st);
    return Fin::Impresa;
}

} // namespace

Status ImprimePreticketLaserStyle(LlamadaPreticketLaser &ll, const Style &style)
{
    return CorreCuentaLaser(ll, 13, [&ll, &style](const QString &impresora) {
        Estado e(ll, style);
        const Result<Fin> fin = corrida(e, impresora);
        return fin.ok() ? Status() : Status::failureOf(fin);
    });
}

Status ImprimePreticketLaserCundro(LlamadaPreticketLaser &ll)
{
    return ImprimePreticketLaserStyle(ll, StyleCundro());
}

Status ImprimePreticketLaserVoskel(LlamadaPreticketLaser &ll)
{
    return ImprimePreticketLaserStyle(ll, StyleVoskel());
}

Status ImprimePreTicketLaserPDA(LlamadaPreticketLaser &ll)
{
    return ImprimePreticketLaserStyle(ll, StylePDA());
}

} // namespace kuz::printing::bill
