#pragma once

#include "stats/listado/ListadoExcel.h"

#include <QByteArray>
#include <QDate>
#include <QFile>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

#include <zip.h>

#include <map>

namespace kuz::stats::prueba {

// The parts of a zip file (an .xlsx workbook) by name; none when it cannot be read.
inline std::map<QString, QByteArray> partesZip(const QString &ruta)
{
    std::map<QString, QByteArray> partes;
    int error = 0;
    zip_t *z = zip_open(QFile::encodeName(ruta).constData(), ZIP_RDONLY, &error);
    if (!z)
        return partes;
    for (zip_int64_t i = 0; i < zip_get_num_entries(z, 0); ++i) {
        zip_stat_t st;
        if (zip_stat_index(z, zip_uint64_t(i), 0, &st) != 0)
            continue;
        zip_file_t *f = zip_fopen_index(z, zip_uint64_t(i), 0);
        if (!f)
            continue;
        QByteArray datos(qsizetype(st.size), '\0');
        zip_fread(f, datos.data(), st.size);
        zip_fclose(f);
        partes[QString::fromUtf8(st.name)] = datos;
    }
    zip_close(z);
    return partes;
}

// The cells of a saved workbook's one sheet by reference ("A9"): a text as it stands, a
// number as its value.
inline std::map<QString, QString> celdasGuardadas(const QString &ruta)
{
    const auto partes = partesZip(ruta);
    std::map<QString, QString> celdas;
    if (partes.empty())
        return celdas;
    QStringList cadenas;
    const QString compartidas
        = QString::fromUtf8(partes.at(QStringLiteral("xl/sharedStrings.xml")));
    auto si = QRegularExpression(QStringLiteral("<si><t[^>]*>([^<]*)</t></si>"))
                  .globalMatch(compartidas);
    while (si.hasNext())
        cadenas << si.next().captured(1).replace(QStringLiteral("&amp;"), QStringLiteral("&"));
    const QString hoja = QString::fromUtf8(partes.at(QStringLiteral("xl/worksheets/sheet1.xml")));
    auto c = QRegularExpression(QStringLiteral("<c r=\"([A-Z]+\\d+)\"([^>]*)><v>([^<]*)</v>"))
                 .globalMatch(hoja);
    while (c.hasNext()) {
        const auto m = c.next();
        celdas[m.captured(1)] = m.captured(2).contains(QStringLiteral("t=\"s\""))
            ? cadenas.value(m.captured(3).toInt())
            : m.captured(3);
    }
    return celdas;
}

// Rows 8 on of the grid, columns A to `columnas`, as "A|B|...".
inline QStringList volcado(const ListadoExcel &l, int columnas)
{
    QStringList filas;
    for (int f = 8; f <= l.ultimaFila(); ++f) {
        QStringList celdas;
        for (int c = 1; c <= columnas; ++c)
            celdas << l.textoCelda(f, c);
        filas << celdas.join(u'|');
    }
    return filas;
}

// The cells of the grid the saved sheet does not hold as they are (a text as it stands, a
// number, an amount or a date as its value), "A9: grid | saved" each; `comparadas` counts the
// cells looked at.
inline QStringList distintasDeGuardadas(const ListadoExcel &libro,
    const std::map<QString, QString> &guardadas, int *comparadas = nullptr)
{
    QStringList distintas;
    int n = 0;
    for (const auto &[pos, celda] : libro.celdas()) {
        if (celda.tipo == TipoCelda::Vacia || celda.texto.isEmpty())
            continue;
        ++n;
        const QString ref = QString(QChar(u'A' + pos.second - 1)) + QString::number(pos.first);
        const auto it = guardadas.find(ref);
        const QString guardada = it == guardadas.end() ? QStringLiteral("(none)") : it->second;
        bool igual = false;
        if (celda.tipo == TipoCelda::Texto)
            igual = guardada == celda.texto;
        else if (celda.tipo == TipoCelda::Fecha)
            igual = guardada.toDouble() == double(QDate(1899, 12, 30).daysTo(celda.fecha));
        else
            igual = qFuzzyCompare(1 + guardada.toDouble(), 1 + celda.numero);
        if (!igual)
            distintas << ref + QStringLiteral(": ") + celda.texto + QStringLiteral(" | ")
                    + guardada;
    }
    if (comparadas)
        *comparadas = n;
    return distintas;
}

} // namespace kuz::stats::prueba
