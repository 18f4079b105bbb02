#include "stats/listados/VentasComensalesHoras.h"

#include "stats/listado/ContextoListado.h"
#include "stats/listado/ListadoTexto.h"
#include "stats/listado/ResumenComensales.h"
#include "stats/listado/SeleccionEstadistica.h"
#include "stats/listados/VentasComensalesHorasExcel.h"

namespace kuz::stats {

using platform::Status;

namespace {

using namespace comensales_horas_interno;

const QString kTitulo = QStringLiteral("VENTAS POR COMENSALES Y HORAS");

QByteArray lineaHora(int hora, const CifrasComensales &c)
{
    return QByteArray("     ") + ListadoTexto::texto(etiquetaHora(hora)) + ":  "
        + ListadoTexto::fila(0, ResumenComensales::campos(c));
}

} // namespace

Status VentasComensalesHoras(const SeleccionEstadistica &sel, ContextoListado &contexto)
{
    if (sel.destino.tipo == DestinoListado::Tipo::Libro)
        return VentasComensalesHorasExcel(sel, contexto);
    using C = CampoEstadistica;
    SeleccionEstadistica propia = sel;
    propia.diaActual = false; // the closed documents, by business date
    const auto condicion
        = CondicionEstadistica(propia, C::ListaDepartamentos | C::RangoDepartamentos | C::Periodo);
    if (!condicion.ok())
        return Status::failureOf(condicion);
    auto documentos = lee(contexto, *condicion);
    if (!documentos.ok())
        return Status::failureOf(documentos);
    if (documentos->empty()) {
        contexto.avisoSinDatos();
        return {};
    }
    ListadoTexto &texto = contexto.texto(kTitulo, false);
    const auto fit = [](const char *t) {
        return ListadoTexto::fit(QString::fromLatin1(t), QStringLiteral("D"), 11);
    };
    texto.columnas(ListadoTexto::fila(0,
                       { QByteArray("      Hora   ") + fit("Mesas"), fit("PAX's"), fit("Euros."),
                           fit("Comida"), fit("Bebida") }),
        5, 70);
    const int total = int(documentos->size());
    contexto.progreso(total, 1);
    texto.cabecera();

    DivisoresIva divisores;
    CifrasComensales grupo;
    CifrasComensales totales;
    int hora = documentos->front().hora;
    for (int i = 0; i < total; ++i) {
        const DocumentoHora &d = (*documentos)[size_t(i)];
        const auto f = divisores.de(d.departamento);
        if (!f.ok())
            return Status::failureOf(f);
        if (d.hora != hora) {
            texto.linea(lineaHora(hora, grupo));
            totales += grupo;
            grupo = {};
            hora = d.hora;
        }
        grupo.anade(d.total, d.comida, d.bebida, d.dto, *f, d.comensales);
        contexto.progreso(total, i + 1);
    }
    texto.linea(lineaHora(hora, grupo));
    totales += grupo;
    ResumenComensales(totales, propia.fechaIni.value_or(QDate()), propia.fechaFin.value_or(QDate()))
        .escribe(texto);
    return texto.entrega();
}

} // namespace kuz::stats
