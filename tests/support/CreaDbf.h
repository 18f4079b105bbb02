#pragma once

// dBase tables and NTX indexes made by the tests, and read back byte for byte, apart from the
// program's own writer.

#include <QByteArray>
#include <QDate>
#include <QString>

#include <vector>

namespace kuz::test {

struct CampoPrueba
{
    QString nombre;
    char tipo = 'C'; // C, N, D or L
    int ancho = 10;
    int decimales = 0;
};

struct IndicePrueba
{
    QString ruta;
    QString expresion; // as the header keeps it, e.g. "DEPARTFECH+STR(FACTURA,8)"
    int tamanoClave = 0;
    int decimales = 0;
    bool unico = false;
    // Keys per page; 0: as many as fit in a page (an even number, as the front office makes it).
    int maxClaves = 0;
};

// An empty dBase III table at `ruta` (header date 1 January 2000, no records, the end mark),
// and, when given, an empty index of `indice`'s expression.
bool creaDbf(const QString &ruta, const std::vector<CampoPrueba> &campos);
bool creaDbf(
    const QString &ruta, const std::vector<CampoPrueba> &campos, const IndicePrueba &indice);
bool creaNtx(const IndicePrueba &indice);

// The table as it lies on disk.
struct ContenidoDbf
{
    bool leido = false;
    QByteArray cabecera; // the whole header, field table included
    int cuenta = 0; // the header's record count
    QDate fecha; // the header's last-update date
    int longitudCabecera = 0;
    int longitudRegistro = 0;
    std::vector<CampoPrueba> campos;
    // Every whole record after the header, the deletion mark first (counted or not).
    std::vector<QByteArray> registros;
    QByteArray resto; // what follows the last whole record (the end mark: "\x1A")
    qint64 tamano = 0;

    // The raw bytes of field `nombre` in record `r`.
    QByteArray bytes(int r, const QString &nombre) const;
    // The same, CP850 decoded and with the blanks around removed.
    QString texto(int r, const QString &nombre) const;
    bool borrado(int r) const { return registros.at(size_t(r)).startsWith('*'); }
};

ContenidoDbf leeDbf(const QString &ruta);

// The hotel back office's stock files as it lays them out: the summaries (BCF) and the lines
// (BLI).
std::vector<CampoPrueba> camposBCF(int anchoFactura = 8);
std::vector<CampoPrueba> camposBLI(int anchoPlato = 6);
// Both empty in `carpeta` (BCF.DBF, BLI.DBF), each with its index as the front office keeps it:
// the summaries by key and document, the lines by key and date.
bool creaFicherosAlmacen(const QString &carpeta);

} // namespace kuz::test
