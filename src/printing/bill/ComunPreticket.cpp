/*
 * Supplies the pieces the bill's sections share: rules, blanks, translated texts, size sequences
 * and line descriptions. Those that ask the profile or the catalogue return a Result, and the
 * caller must check it before writing.
 */
#include "printing/bill/ComunPreticket.h"

#include "common/Texto.h"
#include "common/Traduce.h"
#include "data/lookups/Productos.h"
#include "printing/TrabajoTexto.h"

namespace kuz::printing::bill {

QByteArray raya(int ancho)
{
    return TrabajoTexto::rule(ancho, kRaya);
}

QByteArray blancos(int n)
{
    return QByteArray(qMax(n, 0), ' ');
}

QByteArray traducido(const char *utf8, int idioma)
{
    QString texto = QString::fromUtf8(utf8);
    return TrabajoTexto::textoCargado(common::Traduce(texto, idioma));
}

// Both sequences or a failure, so a block that switches to the large size can also switch back.
Result<Tamanos> tamanos()
{
    auto s1 = TrabajoTexto::size(1);
    if (!s1.ok())
        return Result<Tamanos>::failureOf(s1);
    auto s33 = TrabajoTexto::size(33);
    if (!s33.ok())
        return Result<Tamanos>::failureOf(s33);
    return Tamanos { *s1, *s33 };
}

Result<QString> Descripcion32(const QVariant &desc, int categoria, int codigo)
{
    QString texto;
    // Only Null falls back to the catalogue; an empty description is kept and becomes 32 blanks.
    if (!desc.isNull()) {
        texto = desc.toString();
    } else {
        auto nombre = data::DescripcionProducto(categoria, codigo);
        if (!nombre.ok())
            return Result<QString>::failureOf(nombre);
        texto = *nombre;
    }
    return texto.left(32).leftJustified(32, u' ');
}

// 1.5 is written "1,5" and counts as decimal; 2 is written "2" and does not.
bool UnidadesConDecimales(double unidades)
{
    return common::TextoDeValor(QVariant(unidades)).contains(u',');
}

} // namespace kuz::printing::bill
