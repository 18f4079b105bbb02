/*
 * Writes empty DBF tables and NTX indexes byte by byte, and reads a DBF back into its header,
 * fields, records and trailing bytes. Writing and reading go through the same little-endian
 * helpers, so results don't depend on the host's byte order. Creating a table with its index
 * writes the table first, and the index only if that worked. The warehouse pair at the end is
 * built from these same pieces.
 */
#include "support/CreaDbf.h"

#include "platform/core/Codepage.h"

#include <QDir>
#include <QFile>

namespace kuz::test {

namespace {

constexpr int kPaginaNtx = 1024;

void pon16(QByteArray &b, int en, int v)
{
    b[en] = char(v & 0xFF);
    b[en + 1] = char((v >> 8) & 0xFF);
}

void pon32(QByteArray &b, int en, quint32 v)
{
    for (int i = 0; i < 4; ++i)
        b[en + i] = char((v >> (8 * i)) & 0xFF);
}

// The uchar casts matter: a plain char of 0x80 or more could sign-extend and spoil the bits above
// it.
int toma16(const QByteArray &b, int en)
{
    return uchar(b[en]) | uchar(b[en + 1]) << 8;
}

quint32 toma32(const QByteArray &b, int en)
{
    quint32 v = 0;
    for (int i = 3; i >= 0; --i)
        v = v << 8 | uchar(b[en + i]);
    return v;
}

bool escribe(const QString &ruta, const QByteArray &bytes)
{
    QFile f(ruta);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

} // namespace

bool creaDbf(const QString &ruta, const std::vector<CampoPrueba> &campos)
{
    // A 32-byte file header, 32 bytes per field and the 0x0D terminator: 10 fields give 353.
    const int longitudCabecera = 32 + 32 * int(campos.size()) + 1;
    // Starts at 1 for the deletion flag that precedes the fields in every record.
    int longitudRegistro = 1;
    for (const CampoPrueba &c : campos)
        longitudRegistro += c.ancho;
    QByteArray b(longitudCabecera, '\0');
    b[0] = 0x03;
    // The year counts from 1900, so the stamp is 1 January 2000, the same on every run.
    b[1] = char(100);
    b[2] = 1;
    b[3] = 1;
    pon32(b, 4, 0);
    pon16(b, 8, longitudCabecera);
    pon16(b, 10, longitudRegistro);
    int p = 32;
    for (const CampoPrueba &c : campos) {
        // Cut to 10 so that the 11-byte name slot keeps its closing zero, which leeDbf() looks
        // for.
        const QByteArray nombre = c.nombre.toLatin1().left(10);
        std::copy(nombre.begin(), nombre.end(), b.begin() + p);
        b[p + 11] = c.tipo;
        // Character fields wider than 255 put the high byte of the width where other types keep
        // their decimals: a width of 300 is stored as 44 and 1.
        b[p + 16] = char(c.tipo == 'C' ? c.ancho % 256 : c.ancho);
        b[p + 17] = char(c.tipo == 'C' ? c.ancho / 256 : c.decimales);
        p += 32;
    }
    b[p] = 0x0D;
    b.append(char(0x1A));
    return escribe(ruta, b);
}

bool creaDbf(
    const QString &ruta, const std::vector<CampoPrueba> &campos, const IndicePrueba &indice)
{
    return creaDbf(ruta, campos) && creaNtx(indice);
}

bool creaNtx(const IndicePrueba &indice)
{
    // Each entry carries two 4-byte numbers before its key: the child page and the record number.
    const int item = indice.tamanoClave + 8;
    int maxClaves = indice.maxClaves;
    if (maxClaves == 0) {
        // Each key costs its entry plus a 2-byte offset; one is held back for the extra slot, and
        // the count is made even so that half a page is exact. A 20-byte key has 28-byte entries:
        // 1022 / 30 = 34, less one is 33, made even 32.
        maxClaves = (kPaginaNtx - 2) / (item + 2) - 1;
        maxClaves -= maxClaves % 2;
    }
    QByteArray cab(kPaginaNtx, '\0');
    pon16(cab, 0, 6);
    pon16(cab, 2, 1);
    pon32(cab, 4, kPaginaNtx); // the root: an empty leaf
    pon32(cab, 8, 0);
    pon16(cab, 12, item);
    pon16(cab, 14, indice.tamanoClave);
    pon16(cab, 16, indice.decimales);
    pon16(cab, 18, maxClaves);
    pon16(cab, 20, maxClaves / 2);
    const QByteArray expresion = indice.expresion.toLatin1().left(255);
    std::copy(expresion.begin(), expresion.end(), cab.begin() + 22);
    cab[278] = indice.unico ? 1 : 0;

    QByteArray raiz(kPaginaNtx, '\0');
    // Entries begin after the 2-byte key count and maxClaves + 1 offsets: with 32 keys, at byte
    // 68. The count stays zero, but every offset is filled in, so the empty page already has its
    // slots laid out.
    const int primero = 2 + 2 * (maxClaves + 1);
    for (int i = 0; i <= maxClaves; ++i)
        pon16(raiz, 2 + 2 * i, primero + i * item);
    return escribe(indice.ruta, cab + raiz);
}

// Finds the field by adding up widths from 1, past the deletion flag. The name is matched without
// regard to case; an unknown one gives an empty array, while a record number out of range throws.
QByteArray ContenidoDbf::bytes(int r, const QString &nombre) const
{
    int desde = 1;
    for (const CampoPrueba &c : campos) {
        if (c.nombre.compare(nombre, Qt::CaseInsensitive) == 0)
            return registros.at(size_t(r)).mid(desde, c.ancho);
        desde += c.ancho;
    }
    return {};
}

QString ContenidoDbf::texto(int r, const QString &nombre) const
{
    return platform::Codepage::decode(bytes(r, nombre), "CP850").trimmed();
}

// `leido` turns true only at the end; an earlier return leaves what was gathered so far, such as
// the size of a file too short for a header.
ContenidoDbf leeDbf(const QString &ruta)
{
    ContenidoDbf c;
    QFile f(ruta);
    if (!f.open(QIODevice::ReadOnly))
        return c;
    const QByteArray todo = f.readAll();
    c.tamano = todo.size();
    if (todo.size() < 32)
        return c;
    c.cuenta = int(toma32(todo, 4));
    c.fecha = QDate(1900 + uchar(todo[1]), uchar(todo[2]), uchar(todo[3]));
    c.longitudCabecera = toma16(todo, 8);
    c.longitudRegistro = toma16(todo, 10);
    if (c.longitudCabecera > todo.size() || c.longitudRegistro < 1)
        return c;
    c.cabecera = todo.left(c.longitudCabecera);
    for (int p = 32; p + 32 <= c.longitudCabecera && todo[p] != '\x0D'; p += 32) {
        CampoPrueba campo;
        const QByteArray nombre = todo.mid(p, 11);
        campo.nombre = QString::fromLatin1(nombre.left(nombre.indexOf('\0')));
        campo.tipo = todo[p + 11];
        campo.ancho = uchar(todo[p + 16]);
        campo.decimales = uchar(todo[p + 17]);
        if (campo.tipo == 'C') {
            campo.ancho += 256 * campo.decimales;
            campo.decimales = 0;
        }
        c.campos.push_back(campo);
    }
    // Records are cut by the file's real length, not by the header's count, so the two can be
    // compared. Whatever doesn't fill a record, such as the 0x1A end mark, goes to `resto`.
    qsizetype p = c.longitudCabecera;
    for (; p + c.longitudRegistro <= todo.size(); p += c.longitudRegistro)
        c.registros.push_back(todo.mid(p, c.longitudRegistro));
    c.resto = todo.mid(p);
    c.leido = true;
    return c;
}

std::vector<CampoPrueba> camposBCF(int anchoFactura)
{
    return { { "DEPARTFECH", 'C', 12 }, { "CAMARERO", 'C', 2 }, { "FACTURA", 'N', anchoFactura },
        { "HABITAC", 'N', 6 }, { "BRUTO", 'N', 12, 2 }, { "TRASPA", 'C', 6 }, { "COD_TAR", 'N', 3 },
        { "IVA", 'N', 12, 2 }, { "TOTAL", 'N', 12, 2 }, { "HORA_APER", 'N', 4 },
        { "HORA_COBR", 'N', 4 }, { "HORA_CIER", 'N', 4 }, { "TURNO", 'N', 1 },
        { "COMENSALES", 'N', 4 }, { "TOT_COMIDA", 'N', 12, 2 }, { "TOT_BEBIDA", 'N', 12, 2 },
        { "TOT_OTROS", 'N', 12, 2 }, { "CONCEPDEST", 'C', 10 }, { "MONEDA", 'C', 3 } };
}

std::vector<CampoPrueba> camposBLI(int anchoPlato)
{
    return { { "DEPARTFACT", 'C', 15 }, { "FECHA", 'D', 8 }, { "HORA", 'N', 4 },
        { "PLATO", 'C', 6 }, { "DESCRIPCIO", 'C', 50 }, { "CANTIDAD", 'N', 10, 3 },
        { "PVP", 'N', 12, 2 }, { "IMPORTE", 'N', 12, 2 }, { "FAM_TACTIL", 'N', 4 },
        { "PLA_TACTIL", 'N', anchoPlato } };
}

// The key sizes must match what the expressions yield: 12 + 8 characters for the first index, 15 +
// 8 for the second.
bool creaFicherosAlmacen(const QString &carpeta)
{
    const QDir d(carpeta);
    return creaDbf(d.filePath(QStringLiteral("BCF.DBF")), camposBCF(),
               { d.filePath(QStringLiteral("bcf.ntx")), QStringLiteral("DEPARTFECH+STR(FACTURA,8)"),
                   20 })
        && creaDbf(d.filePath(QStringLiteral("BLI.DBF")), camposBLI(),
            { d.filePath(QStringLiteral("bli.ntx")), QStringLiteral("DEPARTFACT+DTOS(FECHA)"),
                23 });
}

} // namespace kuz::test
