#include "printing/CabeceraTicket.h"

#include "app/common/Traduce.h"
#include "printing/PerfilImpresora.h"
#include "printing/Secuencias.h"
#include "printing/page/ImpresionPagina.h"
#include "terminal/Globals.h"
#include "terminal/Interruptores.h"
#include "terminal/TerminalParams.h"

#include <QSqlRecord>
#include <QStringList>

#include <optional>

namespace kuz::printing {

using platform::Result;
using platform::Status;

namespace {

constexpr char kRegla = char(0xC4);

QString T(const char *texto)
{
    QString t = QString::fromUtf8(texto);
    return app::Traduce(t, lIdiomaActual);
}

QString texto(const QSqlRecord &fila, const char *columna)
{
    const QVariant v = fila.value(QLatin1String(columna));
    return v.isNull() ? QString() : v.toString();
}

// A page line with the empty alignment at x 0.
void pagina(DispositivoPagina &d, const QString &t, bool avanza = true)
{
    ImprimeTexto(d, t, QString(), 0, avanza);
}

Result<std::optional<DatosCliente>> leeCliente(int idCliente)
{
    auto fila = ConexionBD().first(
        QStringLiteral("SELECT Nombre, Direccion, CPostal, NIF, Poblacion, Pais FROM Clientes "
                       "WHERE Idcliente = ?"),
        { idCliente });
    if (!fila.ok())
        return Result<std::optional<DatosCliente>>::failureOf(fila);
    if (!fila->has_value())
        return std::optional<DatosCliente>();
    const QSqlRecord &r = **fila;
    DatosCliente c;
    c.nombre = texto(r, "Nombre");
    c.direccion = texto(r, "Direccion");
    c.cpostal = texto(r, "CPostal");
    c.nif = texto(r, "NIF");
    c.poblacion = texto(r, "Poblacion");
    c.pais = texto(r, "Pais");
    c.idCliente = idCliente;
    return std::optional<DatosCliente>(c);
}

bool algunDato(const DatosCliente &c)
{
    for (const QString *t : { &c.nombre, &c.direccion, &c.cpostal, &c.poblacion, &c.nif, &c.pais })
        if (!t->isEmpty())
            return true;
    return false;
}

void clientePagina(DispositivoPagina &d, const DatosCliente &c)
{
    const auto regla = [&d] { ImprimeLinea(d, 0, 8, 0.02); };
    const auto campo = [&d](const QString &valor, const char *etiqueta) {
        if (valor.isEmpty())
            pagina(d, QStringLiteral(" "));
        else
            ImprimeTexto(d, QString::fromUtf8(etiqueta) + valor, QStringLiteral("I"), 0, true);
    };
    regla();
    campo(c.nombre, "Emp/Nom.: ");
    campo(c.direccion, "Direccion: ");
    if (c.cpostal.isEmpty() && c.nif.isEmpty()) {
        pagina(d, QStringLiteral(" "));
    } else {
        ImprimeTexto(d, QStringLiteral("CPostal: ") + c.cpostal, QStringLiteral("I"), 0, false);
        ImprimeTexto(d, QStringLiteral("C.I.F.:") + c.nif, QStringLiteral("I"), 3.8, true);
    }
    campo(c.poblacion, "Poblacion: ");
    campo(c.pais, "Pais: ");
    regla();
}

void clienteTrabajo(TrabajoTexto &t, const DatosCliente &c)
{
    const auto campo = [](const QString &valor, int ancho) {
        return TrabajoTexto::fit(TrabajoTexto::ansi(valor.trimmed()), QStringLiteral("I"), ancho);
    };
    t.linea(TrabajoTexto::rule(35, kRegla));
    if (!c.nombre.trimmed().isEmpty())
        t.linea("Emp/Nom.: " + campo(c.nombre, 30));
    if (!c.direccion.trimmed().isEmpty())
        t.linea("Direccion: " + campo(c.direccion, 30));
    if (!c.cpostal.trimmed().isEmpty() || !c.nif.trimmed().isEmpty())
        t.linea("CPostal: " + campo(c.cpostal, 5) + "    C.I.F.:" + campo(c.nif, 10));
    if (!c.poblacion.trimmed().isEmpty())
        t.linea("Poblacion: " + campo(c.poblacion, 20));
    if (!c.pais.trimmed().isEmpty())
        t.linea("Pais: " + campo(c.pais, 15));
    t.linea(TrabajoTexto::rule(35, kRegla));
}

void formularioEnBlanco(TrabajoTexto &t)
{
    t.linea(TrabajoTexto::rule(52, kRegla));
    t.linea("Emp/Nom.:___________________________________________");
    t.linea("Direccion:__________________________________________");
    t.linea("CPostal:___________   C.I.F.:_____________________");
    t.linea("Poblacion:__________________________________________");
    t.linea("Pais:_______________________________________________");
    t.linea(TrabajoTexto::rule(52, kRegla));
}

Status bloqueCliente(TrabajoTexto &t, DispositivoPagina *d, PeticionCabecera &p)
{
    DatosCliente &tecleado = p.cliente;
    if (d) {
        if (p.cliente.idCliente != 0 || p.casillaCliente || p.lDatosCliente) {
            std::optional<DatosCliente> datos;
            if (tecleado.idCliente != 0) {
                auto leido = leeCliente(tecleado.idCliente);
                if (!leido.ok())
                    return Status::failureOf(leido);
                datos = *leido;
                tecleado.idCliente = 0;
            } else if (algunDato(tecleado)) {
                datos = tecleado;
            }
            if (datos)
                clientePagina(*d, *datos);
        }
        p.lDatosCliente = false;
        return {};
    }
    if (p.lDatosCliente) {
        if (tecleado.idCliente != 0) {
            auto leido = leeCliente(tecleado.idCliente);
            if (!leido.ok())
                return Status::failureOf(leido);
            if (leido->has_value())
                clienteTrabajo(t, **leido);
            return {};
        }
        // Fitting trims what it is given: the typed texts stay trimmed.
        for (QString *s : { &tecleado.nombre, &tecleado.direccion, &tecleado.cpostal,
                 &tecleado.poblacion, &tecleado.nif, &tecleado.pais })
            *s = s->trimmed();
        if (algunDato(tecleado))
            clienteTrabajo(t, tecleado);
        return {};
    }
    if (Param.lImprimirDatosEmpresaTicket != 0)
        formularioEnBlanco(t);
    return {};
}

void bloqueEmpresa(TrabajoTexto &t, DispositivoPagina *d, const PeticionCabecera &p)
{
    const QByteArray direccion = t.oem(cDireccion);
    const auto cifYDireccion = [&](const QString &cif) {
        t.linea(TrabajoTexto::ansi(cif + cNIF));
        t.linea(direccion);
    };
    const auto combinada
        = [&] { t.linea(TrabajoTexto::ansi(T("CIF ") + cNIF + QStringLiteral("  ")) + direccion); };
    const bool soloPago = activo(Param.lImprimeSolopago);
    if (p.lRollo) {
        if (activo(Param.lTicketComp)) {
            cifYDireccion(T("CIF "));
        } else if (!activo(Param.lNif)) {
            // no tax number on this terminal
        } else if (soloPago) {
            if (lLeeDeTemporal) {
                t.linea(" ");
            } else {
                combinada();
                t.linea(direccion);
            }
        } else if (!d) {
            cifYDireccion(T("CIF "));
        }
        return;
    }
    if (activo(Param.lTicketComp)) {
        if (Param.lWostrin != QLatin1String("1"))
            cifYDireccion(QStringLiteral("CIF "));
    } else if (soloPago) {
        if (lLeeDeTemporal)
            t.linea(" ");
        else
            combinada();
    } else if (!d) {
        combinada();
    } else if (Param.lImpresionCundro != QLatin1String("1") && activo(Param.lNif)) {
        if (Param.lImpresionVOSKEL != 0) {
            pagina(*d, QString());
            pagina(*d, QString());
            const QStringList lineas = cDireccion.split(QStringLiteral("\r\n"));
            for (qsizetype i = 0; i < lineas.size() && i < 5; ++i)
                pagina(*d, lineas[i]);
            if (!cNIF.isEmpty())
                pagina(*d, T("C.I.F.: ") + cNIF);
        } else {
            pagina(*d, QString());
            pagina(*d, T("C.I.F.: ") + cNIF);
        }
    }
}

} // namespace

Result<bool> CargaDetalleCabecera(int idDepartamento)
{
    platform::Db &db = ConexionBD();
    auto dpto = db.first(
        QStringLiteral("SELECT DetalleCabeceraTicket FROM Departamentos WHERE IdDepartamento = ?"),
        { idDepartamento });
    if (!dpto.ok())
        return Result<bool>::failureOf(dpto);
    if (!dpto->has_value())
        return false;
    if ((*dpto)->value(0).toInt() == 0) {
        for (QString &l : cDetalleCabecera)
            l.clear();
        return false;
    }
    auto conf = db.first(QStringLiteral(
        "SELECT LinDetalleTicket0, LinDetalleTicket1, LinDetalleTicket2, LinDetalleTicket3, "
        "LinDetalleTicket4, LinDetalleTicket5 FROM Configuracion ORDER BY ID LIMIT 1"));
    if (!conf.ok())
        return Result<bool>::failureOf(conf);
    for (int i = 0; i < 6; ++i) {
        QString l;
        if (conf->has_value() && !(*conf)->value(i).isNull())
            l = (*conf)->value(i).toString();
        EvaluaSecuencia(l);
        cDetalleCabecera[size_t(i)] = l;
    }
    return true;
}

Status EscribeCabecera(TrabajoTexto &trabajo, PeticionCabecera &peticion)
{
    DispositivoPagina *d = nullptr;
    if (activo(Param.lLaser)) {
        d = ObjImpresion.get();
        if (!d)
            return Status::failure(QStringLiteral("No hay ninguna impresora de página abierta"));
        nMargenSuperior = Param.nCabecera;
        nMargenIzquierdo = Param.nMargenIzq;
    }

    auto detalle = CargaDetalleCabecera(peticion.departamento);
    if (!detalle.ok())
        return Status::failureOf(detalle);
    if (*detalle) {
        if (!d) {
            trabajo.linea(TrabajoTexto::rule(52, kRegla));
            for (const QString &l : cDetalleCabecera)
                trabajo.linea(l.isEmpty() ? QByteArray(" ") : trabajo.oem(l));
            trabajo.linea(TrabajoTexto::rule(52, kRegla));
        } else {
            for (const QString &l : cDetalleCabecera)
                pagina(*d, l, !l.isEmpty());
        }
    }

    const QString *cabeceras[] = { &Perfil.cImpCabecera1, &Perfil.cImpCabecera2,
        &Perfil.cImpCabecera3, &Perfil.cImpCabecera4, &Perfil.cImpCabecera5 };
    const bool soloPago = activo(Param.lImprimeSolopago);
    for (int i = 0; i < 5; ++i) {
        const QString &l = *cabeceras[i];
        if (l.trimmed().isEmpty())
            continue;
        if (soloPago && lLeeDeTemporal) {
            if (i < 4)
                trabajo.linea(" ");
        } else if (!soloPago && d) {
            pagina(*d, l);
        } else {
            trabajo.linea(i == 0 ? trabajo.oem(l) : TrabajoTexto::ansi(l));
        }
    }

    if (activo(Param.lLobrent) && lLeeDeTemporal)
        trabajo.linea(" ");

    const Status cliente = bloqueCliente(trabajo, d, peticion);
    if (!cliente.ok())
        return cliente;

    if (peticion.lImprimeNif)
        bloqueEmpresa(trabajo, d, peticion);
    return {};
}

void ReiniciaCabeceraTicket()
{
    for (QString &l : cDetalleCabecera)
        l.clear();
}

} // namespace kuz::printing
