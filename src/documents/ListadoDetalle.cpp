#include "documents/ListadoDetalle.h"

namespace kuz::documents {

namespace {
const QString I = QStringLiteral("I"), TD = QStringLiteral("TD");
} // namespace

void dibujaDetalle(PaginaFacturas &p, const std::vector<LineaDetalle> &lineas, bool albaran)
{
    if (lineas.empty())
        return;
    size_t i = 0;
    QString dpto = lineas.front().Dpto;
    int numero = lineas.front().numero(albaran);
    auto mismoDocumento = [&](size_t a, size_t b) {
        return lineas[a].Dpto == lineas[b].Dpto && lineas[a].clave == lineas[b].clave;
    };
    auto columnas = [&] {
        p.texto(0, I, QStringLiteral("Dpto."));
        p.texto(3, TD, QStringLiteral("Fact. "));
        p.texto(4, TD, QStringLiteral("Sec"));
        p.texto(5, TD, QStringLiteral("Uni"));
        p.texto(6, I, QStringLiteral("Producto"));
        p.texto(10, I, QStringLiteral("Hora"));
        p.texto(15, TD, QStringLiteral("SubTotal"));
        p.texto(17, TD, QStringLiteral("Total"), true);
    };
    // `dentro`: the page breaks inside a document, which goes on with a line of its own.
    auto cabecera = [&](bool dentro) {
        p.cabecera(columnas, [&] { p.nota(); });
        if (p.paginas() == 1)
            return;
        p.lineaVacia();
        p.negrita(true);
        p.texto(0, I, dpto + QStringLiteral(" (sigue...)"), true);
        p.negrita(false);
        p.regla(0, 1);
        p.lineaVacia();
        if (dentro) {
            p.negrita(true);
            p.texto(3, TD, QString::number(numero) + QStringLiteral(" (sigue...)"), true);
            p.negrita(false);
            p.regla(2, 4);
        }
    };
    cabecera(false);
    Importe totalDocumento, totalDpto, totalListado;
    while (i < lineas.size()) {
        p.lineaVacia();
        p.negrita(true);
        p.texto(0, I, dpto, true);
        p.negrita(false);
        p.regla(0, 1);
        p.lineaVacia();
        while (i < lineas.size() && lineas[i].Dpto == dpto) {
            const LineaDetalle &d = lineas[i];
            numero = d.numero(albaran);
            p.negrita(true);
            p.texto(3, TD, QString::number(numero));
            p.texto(4, I, d.descripcion[0] + u':');
            p.texto(7, TD, p.formato(d.imp[0]));
            if (!d.imp[1].isZero()) {
                p.texto(7.5, I, d.descripcion[1] + u':');
                p.texto(10.5, TD, PaginaFacturas::comoGuardado(d.imp[1].toDouble()));
            }
            const std::pair<double, double> otros[] = { { 11, 14 }, { 14.5, 17.5 } };
            for (size_t k = 2; k < 4; ++k) {
                if (d.imp[k].isZero())
                    continue;
                p.texto(otros[k - 2].first, I, d.descripcion[k] + u':');
                p.texto(otros[k - 2].second, TD, p.formato(d.imp[k]));
            }
            p.texto(15, TD, d.Hora.toString(QStringLiteral("HH:mm:ss")));
            p.texto(1, I, QString(), true);
            p.negrita(false);
            p.regla(2, 4);
            const size_t primera = i;
            for (; i < lineas.size() && mismoDocumento(i, primera); ++i) {
                if (p.llena())
                    cabecera(true);
                const LineaDetalle &l = lineas[i];
                p.texto(4, TD, PaginaFacturas::comoGuardado(l.Sec));
                p.texto(5, TD, PaginaFacturas::comoGuardado(l.Uni));
                p.texto(6, I, l.Producto);
                p.texto(15, TD, p.formato(l.SubTotal), true);
                totalDocumento += l.SubTotal;
                totalDpto += l.SubTotal;
                totalListado += l.SubTotal;
            }
            p.regla(2, 2);
            p.negrita(true);
            p.texto(17, TD, p.formato(totalDocumento), true);
            p.negrita(false);
            totalDocumento = {};
        }
        if (p.llena())
            cabecera(false);
        p.lineaVacia();
        p.regla(2, 1);
        p.negrita(true);
        p.texto(18, TD,
            QStringLiteral("Total (") + dpto + QStringLiteral(")_____ ") + p.formato(totalDpto),
            true);
        p.negrita(false);
        totalDpto = {};
        if (i < lineas.size())
            dpto = lineas[i].Dpto;
    }
    if (p.llena())
        cabecera(false);
    p.lineaVacia();
    p.lineaVacia();
    p.regla(2, 1);
    p.negrita(true);
    p.texto(18, TD, QStringLiteral("Total Listado_____ ") + p.formato(totalListado), true);
    p.negrita(false);
    p.notaFinal();
}

} // namespace kuz::documents
