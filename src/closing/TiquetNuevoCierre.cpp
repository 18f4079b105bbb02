#include "closing/TiquetNuevoCierre.h"

#include "app/common/Fechas.h"
#include "closing/FechaNegocio.h"
#include "closing/FormasInforme.h"
#include "closing/LineasInforme.h"
#include "data/lookups/Departamentos.h"
#include "data/tira/Operaciones.h"
#include "platform/core/Clock.h"
#include "platform/printing/RawPrinter.h"
#include "printing/EnvioImpresora.h"
#include "printing/ImpresorasDpto.h"
#include "printing/PerfilImpresora.h"
#include "printing/page/ImpresionPagina.h"
#include "terminal/TerminalParams.h"

using kuz::platform::Db;
using kuz::platform::Result;
using kuz::platform::Status;
using kuz::printing::DispositivoPagina;

namespace kuz::closing {

using namespace lineas;

namespace {

const QString kI = QStringLiteral("I");

class Hoja
{
public:
    explicit Hoja(DispositivoPagina &d)
        : m_d(d)
    { }
    void en(double x, const QString &texto, bool nuevaLinea = false)
    {
        printing::ImprimeTexto(m_d, texto, kI, x, nuevaLinea);
    }
    void linea(const QString &texto) { en(0, texto, true); }
    void regla() { printing::ImprimeLinea(m_d, 0, 8, 0.02); }
    void reglaMesas() { printing::ImprimeLinea(m_d, 0, 6.5, 0.02); }
    // The shift table's columns: a label and the three shifts and the day.
    void turnos(const QString &etiqueta, const std::array<QString, 4> &v, bool finLinea = true)
    {
        en(0, etiqueta);
        const double xs[] = { 2.0, 3.3, 4.4, 5.4 };
        for (int i = 0; i < 4; ++i)
            en(xs[i], v[size_t(i)], finLinea && i == 3);
    }

private:
    DispositivoPagina &m_d;
};

QString fechaCorta(const QDate &d)
{
    return d.toString(QStringLiteral("dd/MM/yyyy"));
}

std::array<QString, 4> importes(const std::array<Importe, kTurnos> &v)
{
    return { dinero(v[0]), dinero(v[1]), dinero(v[2]), dinero(v[3]) };
}

} // namespace

Status dibujaTiquetNuevoCierre(DispositivoPagina &hoja, const PeticionCierre &p,
    const DatosListado &d, const TotalesCierre &t, const DatosDpto &dpto)
{
    Hoja h(hoja);
    if (!p.z)
        h.linea(QStringLiteral("Listado Cierre KUZ (X)"));
    h.regla();
    h.linea(QStringLiteral("Departamento: ") + d.nombreDpto);
    h.linea(p.z ? QStringLiteral("              (CON BORRADO)")
                : QStringLiteral("              (SIN BORRADO)"));
    h.linea(QStringLiteral("Camarero    : ") + d.camarero);
    h.linea(QStringLiteral("Fecha Hotel : ") + fechaCorta(d.fecha));
    h.linea(QStringLiteral("Fecha       : ") + fechaCorta(platform::Clock::today()));
    h.regla();
    h.linea(QStringLiteral("Concepto       Mañana     Tarde     Noche      Total  Nº"));
    h.regla();
    auto rango = [&](const char *etiqueta, auto valor) {
        h.linea(QString::fromUtf8(etiqueta) + der(valor(0), 9) + u' ' + der(valor(1), 9) + u' '
            + der(valor(2), 9));
    };
    rango("De fecha    ", [&](int i) { return app::FormateaFecha(t.fechaDesde[size_t(i)]); });
    rango("A  fecha    ", [&](int i) { return app::FormateaFecha(t.fechaHasta[size_t(i)]); });
    rango("De tiquet   ", [&](int i) { return QString::number(t.tiquetDesde[size_t(i)]); });
    rango("A  tiquet   ", [&](int i) { return QString::number(t.tiquetHasta[size_t(i)]); });
    if (Param.PreFacturaTexto != u"0") {
        rango("De Albaran  ", [&](int i) { return QString::number(t.albaranDesde[size_t(i)]); });
        rango("A  Albaran  ", [&](int i) { return QString::number(t.albaranHasta[size_t(i)]); });
    }
    h.regla();

    for (int s = 0; s < t.slotsUsados(); ++s) {
        const size_t k = size_t(s);
        h.turnos(dpto.descripcion(t.codigoFormaPago[k]).left(12),
            { dinero(t.totalFormaPago[0][k]), dinero(t.totalFormaPago[1][k]),
                dinero(t.totalFormaPago[2][k]), dinero(t.totalFormaPago[3][k]) },
            false);
        h.en(6.4, entero(d.tiquetsFormaPago[k]), true);
    }
    h.regla();
    h.turnos(QStringLiteral("Totales  "), importes(cobradoTurno(t, dpto)));
    h.regla();
    h.turnos(QStringLiteral("Pax      "),
        { entero(t.comensales[0]), entero(t.comensales[1]), entero(t.comensales[2]),
            entero(t.comensales[3]) });
    h.turnos(QStringLiteral("Comida   "), importes(t.comida));
    h.turnos(QStringLiteral("Bebida   "), importes(t.bebida));
    h.turnos(QStringLiteral("Otros    "), importes(t.otros));
    h.regla();

    const auto &ab = d.abonos;
    h.linea(izq(QStringLiteral("Total Abonos"), 13) + QStringLiteral("   ") + der(dinero(ab[0]), 5)
        + u' ' + der(dinero(ab[1]), 9) + u' ' + der(dinero(ab[2]), 9) + QStringLiteral("   ")
        + der(dinero(ab[0] + ab[1] + ab[2]), 9));
    h.regla();
    h.reglaMesas();
    h.en(0, QStringLiteral("Mesas Abiertas Pendientes: "));
    h.en(6.0, entero(d.mesasPendientes), true);
    h.reglaMesas();
    if (Param.lNoVerEstadisMesasCierre != u"1")
        for (int i = 0; i < 8; ++i)
            for (int c = 0; c < 3; ++c) {
                const int hora = i + 8 * c;
                h.en(2.0 * c, etiquetaHora(hora) + u':');
                h.en(2.0 * c + 1, QString::number(t.tiquetsHora[size_t(hora)]), c == 2);
            }
    if (!d.tips.empty()) {
        h.linea(izq(QStringLiteral("Tips"), 9));
        h.regla();
        h.linea(izq(QStringLiteral("Forma Pago"), 15) + u' ' + der(QStringLiteral("Importe"), 15));
        h.regla();
        Importe total;
        for (const DatosListado::Tips &f : d.tips) {
            h.linea(izq(f.descripcion, 15) + u' ' + der(dinero(f.suma), 15));
            total += f.suma;
        }
        h.regla();
        h.linea(der(QStringLiteral("Total"), 15) + u' ' + der(dinero(total), 15));
    }
    if (!hoja.error().isEmpty())
        return Status::failure(hoja.error());
    return {};
}

Result<bool> imprimeTiquetNuevoCierre(Db &db, const PeticionCierre &peticion, const DatosDpto &dpto,
    const TotalesCierre &t, EnvioInforme &envio)
{
    using R = Result<bool>;
    using namespace printing;
    QString impresora;
    if (Param.lImpresoraPred != u"0") {
        impresora = platform::RawPrinter::shared().defaultPrinter();
        auto carga = CargaImpresora(dpto.departamento, impresora);
        if (!carga.ok())
            return R::failureOf(carga);
    } else {
        impresora = DispositivoImpresora(peticion.destino);
        if (impresora != kPorPantalla) {
            auto laser = data::DptoTieneImpLaser(dpto.departamento);
            if (!laser.ok())
                return R::failureOf(laser);
            Param.lLaser = *laser;
        }
        // A name that is no printer (the screen among them) leaves the current one.
        if (!platform::RawPrinter::shared().setDefault(impresora))
            impresora = platform::RawPrinter::shared().defaultPrinter();
    }

    DatosListado d;
    d.departamento = dpto.departamento;
    d.camarero = QString::number(peticion.camarero);
    auto nombre = data::LeeDepartamento(dpto.departamento);
    if (!nombre.ok())
        return R::failureOf(nombre);
    d.nombreDpto = *nombre;
    d.fecha = Param.lFechaHotNo != u"0" ? platform::Clock::today()
                                        : fechaNegocio(ReglaFecha::Comprimido, dpto.departamento);
    if (const Status st = leeDatosListado(db, dpto, d); !st.ok())
        return R::failureOf(st);
    if (const Status st = TiquetsFormasPago(db, peticion, t, dpto.departamento, d.tiquetsFormaPago);
        !st.ok())
        return R::failureOf(st);
    auto mesas = MesasPendientes(db, dpto.departamento);
    if (!mesas.ok())
        return R::failureOf(mesas);
    d.mesasPendientes = *mesas;

    auto abierta = AbreImpresoraPagina(impresora, QStringLiteral("Orbanza"));
    if (!abierta.ok())
        return R::failureOf(abierta);
    ObjImpresion = std::move(abierta.value());
    DispositivoPagina &hoja = *ObjImpresion;
    FuentePagina f = hoja.fuente();
    bool ok = false;
    const double tamano = Param.lTamañoLetraLaser.trimmed().toDouble(&ok);
    f.tamano = ok && tamano > 0 ? tamano : 11;
    hoja.setFuente(f);
    nMargenIzquierdo = 0;
    nMargenSuperior = 1.0;
    hoja.setCurrentX(0);
    hoja.setCurrentY(1.0);
    if (const Status st = dibujaTiquetNuevoCierre(hoja, peticion, d, t, dpto); !st.ok()) {
        hoja.killDoc();
        return R::failureOf(st);
    }
    if (const Status st = FinDocumento(hoja); !st.ok())
        return R::failureOf(st);
    if (envio.tras)
        if (const Status st = envio.tras(); !st.ok())
            return R::failureOf(st);
    return true;
}

} // namespace kuz::closing
