#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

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

} // namespace kuz::stats::prueba
