/*
 * Composes the block at the top of a ticket in a fixed order: department detail lines, profile
 * header lines, customer, company. EscribeCabecera puts it in the text job, or partly on the open
 * page printer when lLaser is on; DibujaCabeceraLaser draws it on the page device it is given.
 * Both first call CargaDetalleCabecera, which refills the thread's cDetalleCabecera that the
 * detail writers then read. The request is also an output, since serving the customer may clear
 * its id or flag or trim its texts. A failed database read returns at once, and what earlier steps
 * wrote stays written.
 */
#include "printing/CabeceraTicket.h"

#include "common/Secuencias.h"
#include "common/Traduce.h"
#include "data/lookups/Lectura.h"
#include "printing/PerfilImpresora.h"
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

// The translation is looked up on each call, so a change of lIdiomaActual shows in the next
// ticket.
QString T(const char *texto)
{
    QString t = QString::fromUtf8(texto);
    return common::Traduce(t, terminal::lIdiomaActual);
}

// A column name absent from the record also gives an empty text, because QSqlRecord then returns
// an invalid QVariant. A name misspelt against the SELECT therefore goes unnoticed.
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

// idCliente is not looked at, and a text of blanks counts as data. The job form trims the texts
// before asking; the page form does not.
bool algunDato(const DatosCliente &c)
{
    for (const QString *t : { &c.nombre, &c.direccion, &c.cpostal, &c.poblacion, &c.nif, &c.pais })
        if (!t->isEmpty())
            return true;
    return false;
}

// The page form of a customer: a line for every field, blank when empty, the tax number at
// 3.8 cm on the post-code line, between rules ending `xHasta` cm short of the right edge.
void clientePagina(DispositivoPagina &d, const DatosCliente &c, double xHasta)
{
    const auto regla = [&d, xHasta] { ImprimeLinea(d, 0, xHasta, 0.02); };
    // An empty value still takes a line, so this form keeps the same height for every customer.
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
        // This text does not advance the page, which lets the tax number land on the same line;
        // the second call advances. One filled value is enough to draw both labels: post code
        // 28001 without a tax number still shows "C.I.F.:".
        ImprimeTexto(d, QStringLiteral("CPostal: ") + c.cpostal, QStringLiteral("I"), 0, false);
        ImprimeTexto(d, QStringLiteral("C.I.F.:") + c.nif, QStringLiteral("I"), 3.8, true);
    }
    campo(c.poblacion, "Poblacion: ");
    campo(c.pais, "Pais: ");
    regla();
}

// The short page form of typed data: only the filled fields, post code and tax number on one
// line, nothing fitted.
void clientePaginaBreve(DispositivoPagina &d, const DatosCliente &c)
{
    ImprimeLinea(d, 0, 8, 0.02);
    if (!c.nombre.isEmpty())
        pagina(d, QStringLiteral("Emp/Nom.: ") + c.nombre);
    if (!c.direccion.isEmpty())
        pagina(d, QStringLiteral("Direccion: ") + c.direccion);
    if (!c.cpostal.isEmpty() || !c.nif.isEmpty())
        pagina(d, QStringLiteral("CPostal: ") + c.cpostal + QStringLiteral("    C.I.F.:") + c.nif);
    if (!c.poblacion.isEmpty())
        pagina(d, QStringLiteral("Poblacion: ") + c.poblacion);
    if (!c.pais.isEmpty())
        pagina(d, QStringLiteral("Pais: ") + c.pais);
    ImprimeLinea(d, 0, 8, 0.02);
}

void clienteTrabajo(TrabajoTexto &t, const DatosCliente &c)
{
    // The value is converted to the job's bytes before it is fitted, so the width counts printed
    // bytes and not QString characters.
    const auto campo = [&t](const QString &valor, int ancho) {
        return TrabajoTexto::fit(t.texto(valor.trimmed()), QStringLiteral("I"), ancho);
    };
    t.linea(TrabajoTexto::rule(35, kRegla));
    if (!c.nombre.trimmed().isEmpty())
        t.linea("Emp/Nom.: " + campo(c.nombre, 30));
    if (!c.direccion.trimmed().isEmpty())
        t.linea("Direccion: " + campo(c.direccion, 30));
    // With its two fields fitted to 5 and 10, this line is as wide as the rules: 9 for the first
    // label, 5, 11 for the gap and second label, and 10 make 35.
    if (!c.cpostal.trimmed().isEmpty() || !c.nif.trimmed().isEmpty())
        t.linea("CPostal: " + campo(c.cpostal, 5) + "    C.I.F.:" + campo(c.nif, 10));
    if (!c.poblacion.trimmed().isEmpty())
        t.linea("Poblacion: " + campo(c.poblacion, 20));
    if (!c.pais.trimmed().isEmpty())
        t.linea("Pais: " + campo(c.pais, 15));
    t.linea(TrabajoTexto::rule(35, kRegla));
}

// Lines to be filled in by hand, written by bloqueCliente when nobody asked for the customer
// block. The literals are plain ASCII and go into the job without conversion.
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

// How a page header draws the customer.
struct FormaClientePagina
{
    // These defaults are what EscribeCabecera's page form uses, since bloqueCliente passes {};
    // DibujaCabeceraLaser sets all three itself.
    double reglaFila = 8; // right inset of the rules around a Clientes row
    bool tecleadoBreve = false; // typed data in the short form
    bool limpiaPeticion = true; // the request is served, drawn or not
};

// The customer on the page, asked for by an id, the charging dialog's box or the request flag.
// The id is looked up once, found or not.
Status clientePaginaPedido(DispositivoPagina &d, PeticionCabecera &p, const FormaClientePagina &f)
{
    // A reference into the caller's request: clearing the id below is seen by the caller.
    DatosCliente &tecleado = p.cliente;
    if (tecleado.idCliente != 0 || p.casillaCliente || p.lDatosCliente) {
        // The id wins over the typed texts. With an id that has no Clientes row nothing is drawn,
        // even if texts were typed; the id is 0 afterwards, so a second call with the box still
        // ticked would draw those texts.
        if (tecleado.idCliente != 0) {
            auto leido = LeeClienteCabecera(tecleado.idCliente);
            if (!leido.ok())
                return Status::failureOf(leido);
            // Cleared only after a read that worked. A failed one returns earlier and leaves both
            // the id and the flag in the request.
            tecleado.idCliente = 0;
            if (leido->has_value())
                clientePagina(d, **leido, f.reglaFila);
        } else if (algunDato(tecleado)) {
            if (f.tecleadoBreve)
                clientePaginaBreve(d, tecleado);
            else
                clientePagina(d, tecleado, 8);
        }
    }
    if (f.limpiaPeticion)
        p.lDatosCliente = false;
    return {};
}

Status bloqueCliente(TrabajoTexto &t, DispositivoPagina *d, PeticionCabecera &p)
{
    // The two forms answer to different requests. The page form accepts the id, the box or the
    // flag; the job form below looks only at lDatosCliente, and it keeps the id after reading it.
    if (d)
        return clientePaginaPedido(*d, p, {});
    DatosCliente &tecleado = p.cliente;
    if (p.lDatosCliente) {
        if (tecleado.idCliente != 0) {
            auto leido = LeeClienteCabecera(tecleado.idCliente);
            if (!leido.ok())
                return Status::failureOf(leido);
            // An id without a row writes nothing, not even the blank form, which is kept for
            // requests without lDatosCliente.
            if (leido->has_value())
                clienteTrabajo(t, **leido);
            return {};
        }
        // Fitting trims what it is given: the typed texts stay trimmed.
        for (QString *s : { &tecleado.nombre, &tecleado.direccion, &tecleado.cpostal,
                 &tecleado.poblacion, &tecleado.nif, &tecleado.pais })
            *s = s->trimmed();
        // After the trimming, fields that held only blanks are empty, so the two rules are never
        // written with nothing between them.
        if (algunDato(tecleado))
            clienteTrabajo(t, tecleado);
        return {};
    }
    if (terminal::Param.lImprimirDatosEmpresaTicket != 0)
        formularioEnBlanco(t);
    return {};
}

// Where the company block goes: the ticket's job, or the page for the page header.
class SalidaEmpresa
{
public:
    // Exactly one of the two pointers is set, by whichever constructor runs, and the methods rely
    // on it. Neither is owned: the job or the page must outlive this object.
    explicit SalidaEmpresa(TrabajoTexto &t)
        : m_trabajo(&t)
    { }
    explicit SalidaEmpresa(DispositivoPagina &d)
        : m_pagina(&d)
    { }

    bool enPagina() const { return m_pagina != nullptr; }

    void linea(const QString &texto)
    {
        if (m_pagina)
            pagina(*m_pagina, texto);
        else
            m_trabajo->linea(m_trabajo->texto(texto));
    }

    // `prefijo` and the address on one line: the job converts the address; the page draws it
    // as a text of 150 characters.
    void direccion(const QString &prefijo = {})
    {
        // The address part is 150 characters whatever its length: one of 30 gets 120 blanks, one
        // of 200 loses its last 50. The prefix comes on top of that.
        if (m_pagina)
            pagina(*m_pagina, prefijo + terminal::cDireccion.left(150).leftJustified(150, u' '));
        else
            m_trabajo->linea(m_trabajo->texto(prefijo) + m_trabajo->oem(terminal::cDireccion));
    }

private:
    TrabajoTexto *m_trabajo = nullptr;
    DispositivoPagina *m_pagina = nullptr;
};

// The company's tax number and address. `d` is the page printer of a page ticket (lLaser on)
// for the rows the header block draws there; the page header sends everything to `s`.
void bloqueEmpresa(SalidaEmpresa &s, DispositivoPagina *d, const PeticionCabecera &p)
{
    // `dibujo` tells where `s` writes and `laser` what the terminal's flag says. They are
    // independent: DibujaCabeceraLaser may draw with lLaser off, and EscribeCabecera sends `s` to
    // the job with it on.
    const bool dibujo = s.enPagina();
    const bool laser = terminal::activo(terminal::lLaserActual());
    const auto cifYDireccion = [&](const QString &cif) {
        s.linea(cif + terminal::cNIF);
        s.direccion();
    };
    const auto combinada = [&] { s.direccion(T("CIF ") + terminal::cNIF + QStringLiteral("  ")); };
    const bool soloPago = terminal::activo(terminal::Param.lImprimeSolopago);
    // In both chains the first condition that holds decides and the later ones are not tried. On a
    // roll, lTicketComp therefore prints the tax number even where lNif is off.
    if (p.lRollo) {
        if (terminal::activo(terminal::Param.lTicketComp)) {
            cifYDireccion(T("CIF "));
        } else if (!terminal::activo(terminal::Param.lNif)) {
            // no tax number on this terminal
        } else if (soloPago) {
            if (terminal::lLeeDeTemporal) {
                s.linea(QStringLiteral(" "));
            } else if (dibujo) {
                cifYDireccion(T("CIF "));
            } else {
                combinada();
                s.direccion();
            }
        } else if (laser) {
            // the page printer takes no company block on a roll profile
        } else if (dibujo) {
            s.linea(QString());
            cifYDireccion(T("C.I.F.: "));
            s.linea(QString());
        } else {
            cifYDireccion(T("CIF "));
        }
        return;
    }
    // This branch ends the choice even when it writes nothing: with lWostrin at "1" no other
    // wording is tried. The job gets the label untranslated, the page gets it translated.
    if (terminal::activo(terminal::Param.lTicketComp)) {
        if (terminal::Param.lWostrin != QLatin1String("1"))
            cifYDireccion(dibujo ? T("CIF ") : QStringLiteral("CIF "));
    } else if (dibujo && terminal::cNIF.trimmed().isEmpty()) {
        // no tax number to show
    } else if (soloPago) {
        if (terminal::lLeeDeTemporal)
            s.linea(QStringLiteral(" "));
        else
            combinada();
    } else if (!laser) {
        // A page header drawn with lLaser off ends here without a company block.
        if (!dibujo)
            combinada();
    } else if (terminal::Param.lImpresionCundro == QLatin1String("1")
        || !terminal::activo(terminal::Param.lNif)) {
        // this terminal's page tickets carry no tax number
    } else if (dibujo) {
        s.linea(QString());
        s.linea(QString());
        s.linea(T("C.I.F.: ") + terminal::cNIF);
    } else if (terminal::Param.lImpresionVOSKEL != 0) {
        // `d` cannot be null here. EscribeCabecera passes a null one only with lLaser off, and
        // that case was taken by the !laser branch above.
        pagina(*d, QString());
        pagina(*d, QString());
        // Only CR LF separates lines, and at most five are drawn: an address of seven loses the
        // last two. An empty address still gives one empty piece, hence one empty line.
        const QStringList lineas = terminal::cDireccion.split(QStringLiteral("\r\n"));
        for (qsizetype i = 0; i < lineas.size() && i < 5; ++i)
            pagina(*d, lineas[i]);
        if (!terminal::cNIF.isEmpty())
            pagina(*d, T("C.I.F.: ") + terminal::cNIF);
    } else {
        pagina(*d, QString());
        pagina(*d, T("C.I.F.: ") + terminal::cNIF);
    }
}

// A font size parameter; empty or unreadable gives `porDefecto`.
double tamanoLetra(const QString &valor, double porDefecto)
{
    bool ok = false;
    // Both decimal signs are read: "9,5" gives 9.5. Zero, negative numbers and texts such as
    // "1.234,5", which becomes "1.234.5", give the default. The copy is needed because replace()
    // changes the string it is called on.
    const double t = QString(valor).replace(u',', u'.').trimmed().toDouble(&ok);
    return ok && t > 0 ? t : porDefecto;
}

void cambiaLetra(DispositivoPagina &d, double tamano, bool negrita)
{
    // Starts from the current font so that the face set by the caller survives; only size and
    // weight change.
    FuentePagina f = d.fuente();
    f.tamano = tamano;
    f.negrita = negrita;
    d.setFuente(f);
}

// Pointers into Perfil, not copies, in printing order. The position matters to the callers, which
// treat the fifth line differently when they print blanks.
std::array<const QString *, 5> cabecerasPerfil()
{
    return { &Perfil.cImpCabecera1, &Perfil.cImpCabecera2, &Perfil.cImpCabecera3,
        &Perfil.cImpCabecera4, &Perfil.cImpCabecera5 };
}

} // namespace

// The department holds only the switch; the six texts come from the first Configuracion row and
// are common to all the departments that print them. Both failures return before cDetalleCabecera
// is touched.
Result<bool> CargaDetalleCabecera(int idDepartamento)
{
    auto dpto = data::lectura::fila(
        QStringLiteral(
            "SELECT DetalleCabeceraTicket FROM Departamentos WHERE IdDepartamento = ? LIMIT 1"),
        { idDepartamento });
    if (!dpto.ok())
        return Result<bool>::failureOf(dpto);
    if (!dpto->has_value())
        return false;
    // A Null switch reads as 0 and counts as off.
    if ((*dpto)->value(0).toInt() == 0) {
        for (QString &l : cDetalleCabecera)
            l.clear();
        return false;
    }
    auto conf = data::lectura::fila(
        QStringLiteral(
            "SELECT LinDetalleTicket0, LinDetalleTicket1, LinDetalleTicket2, LinDetalleTicket3, "
            "LinDetalleTicket4, LinDetalleTicket5 FROM Configuracion ORDER BY ID LIMIT 1"),
        {});
    if (!conf.ok())
        return Result<bool>::failureOf(conf);
    // Without a Configuracion row the six lines become empty and the result is still true, so the
    // callers write the block with empty lines.
    for (int i = 0; i < 6; ++i) {
        QString l;
        if (conf->has_value() && !(*conf)->value(i).isNull())
            l = (*conf)->value(i).toString();
        common::EvaluaSecuencia(l);
        cDetalleCabecera[size_t(i)] = l;
    }
    return true;
}

Result<std::optional<DatosCliente>> LeeClienteCabecera(int idCliente)
{
    // Through the repeated readings: a batch of copies asks the same customers again.
    auto fila = data::lectura::fila(
        QStringLiteral("SELECT Nombre, Direccion, CPostal, NIF, Poblacion, Pais FROM Clientes "
                       "WHERE Idcliente = ?"),
        { idCliente });
    if (!fila.ok())
        return Result<std::optional<DatosCliente>>::failureOf(fila);
    // No row is a success with an empty optional, which lets the callers tell an unknown customer
    // from a failed read and go on with the ticket.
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

// Reads the calling thread's own lines, so CargaDetalleCabecera must have run on that same thread;
// a thread that has loaded nothing would write six blanks between the rules.
void EscribeDetalleCabecera(TrabajoTexto &trabajo)
{
    trabajo.linea(TrabajoTexto::rule(52, kRegla));
    for (const QString &l : cDetalleCabecera)
        trabajo.linea(l.isEmpty() ? QByteArray(" ") : trabajo.oem(l));
    trabajo.linea(TrabajoTexto::rule(52, kRegla));
}

void DibujaDetalleCabecera(DispositivoPagina &dispositivo)
{
    // An empty line is drawn without advancing, so the next one starts at the same point: "A", "",
    // "B" take two lines, not three.
    for (const QString &l : cDetalleCabecera)
        pagina(dispositivo, l, !l.isEmpty());
}

Status EscribeCabecera(TrabajoTexto &trabajo, PeticionCabecera &peticion)
{
    DispositivoPagina *d = nullptr;
    if (terminal::activo(terminal::lLaserActual())) {
        // Checked before anything is written, so a missing page printer leaves no half header in
        // the job.
        d = ObjImpresion.get();
        if (!d)
            return Status::failure(QStringLiteral("No hay ninguna impresora de página abierta"));
        // The margins are shared variables and are set before the first line is drawn on the page.
        nMargenSuperior = terminal::Param.nCabecera;
        nMargenIzquierdo = terminal::Param.nMargenIzq;
    }

    auto detalle = CargaDetalleCabecera(peticion.departamento);
    if (!detalle.ok())
        return Status::failureOf(detalle);
    if (*detalle) {
        if (!d)
            EscribeDetalleCabecera(trabajo);
        else
            DibujaDetalleCabecera(*d);
    }

    const auto cabeceras = cabecerasPerfil();
    const bool soloPago = terminal::activo(terminal::Param.lImprimeSolopago);
    for (size_t i = 0; i < cabeceras.size(); ++i) {
        const QString &l = *cabeceras[i];
        // A header line of blanks takes no room in any form.
        if (l.trimmed().isEmpty())
            continue;
        if (soloPago && terminal::lLeeDeTemporal) {
            if (i < 4)
                trabajo.linea(" ");
        } else if (!soloPago && d) {
            pagina(*d, l);
        } else {
            // Payment-only terminals also come here with lLaser on, so their header lines go to
            // the job and not to the page. The first line is converted with oem() and the others
            // with texto().
            trabajo.linea(i == 0 ? trabajo.oem(l) : trabajo.texto(l));
        }
    }

    if (terminal::activo(terminal::Param.lLobrent) && terminal::lLeeDeTemporal)
        trabajo.linea(" ");

    const Status cliente = bloqueCliente(trabajo, d, peticion);
    if (!cliente.ok())
        return cliente;

    if (peticion.lImprimeNif) {
        // The job is the target even in the page form; only the rows bloqueEmpresa draws through
        // `d` reach the page.
        SalidaEmpresa salida(trabajo);
        bloqueEmpresa(salida, d, peticion);
    }
    return {};
}

Status DibujaCabeceraLaser(DispositivoPagina &dispositivo, PeticionCabecera &peticion)
{
    DispositivoPagina &d = dispositivo;
    const bool laser = terminal::activo(terminal::lLaserActual());
    // With lLaser off the margins stay as the caller left them.
    if (laser) {
        nMargenSuperior = terminal::Param.nCabecera;
        nMargenIzquierdo = terminal::Param.nMargenIzq;
    }

    auto detalle = CargaDetalleCabecera(peticion.departamento);
    if (!detalle.ok())
        return Status::failureOf(detalle);
    if (*detalle) {
        // Unlike DibujaDetalleCabecera, this loop advances on empty lines too, so the six always
        // take six lines.
        for (const QString &l : cDetalleCabecera)
            pagina(d, l);
    }

    // Bold and the header size last only for the profile lines. The second change comes before the
    // customer lookup, so a failure there already leaves the normal font set.
    cambiaLetra(d, tamanoLetra(terminal::Param.lTamañoLetraLaserCabecera, 12), true);
    const bool enBlanco
        = terminal::activo(terminal::Param.lImprimeSolopago) && terminal::lLeeDeTemporal;
    const auto cabeceras = cabecerasPerfil();
    for (size_t i = 0; i < cabeceras.size(); ++i) {
        const QString &l = *cabeceras[i];
        if (l.trimmed().isEmpty())
            continue;
        if (!enBlanco)
            pagina(d, l);
        else if (i < 4)
            pagina(d, QStringLiteral(" "));
    }
    cambiaLetra(d, tamanoLetra(terminal::Param.lTamañoLetraLaser, 9), false);

    if (terminal::activo(terminal::Param.lLobrent) && terminal::lLeeDeTemporal)
        pagina(d, QStringLiteral(" "));

    FormaClientePagina forma;
    forma.reglaFila = TamanoLineaLaser();
    // With lLaser off, typed data takes the short form and the flag survives for a later use of
    // the same request.
    forma.tecleadoBreve = !laser;
    forma.limpiaPeticion = laser;
    const Status cliente = clientePaginaPedido(d, peticion, forma);
    if (!cliente.ok())
        return cliente;

    if (peticion.lImprimeNif) {
        SalidaEmpresa salida(d);
        bloqueEmpresa(salida, &d, peticion);
    }
    return {};
}

void ReiniciaCabeceraTicket()
{
    // cDetalleCabecera belongs to each thread, so only the calling thread's lines are emptied;
    // clienteTicket is common to all.
    for (QString &l : cDetalleCabecera)
        l.clear();
    clienteTicket = {};
}

} // namespace kuz::printing
