/*
 * Copies one named entry of an open archive into memory in 64 KiB chunks, checking its size as
 * declared, while it inflates and again at the end. `danada` is set to true on damage and left
 * untouched otherwise, so the caller clears it before the call.
 */
#include "common/ParteZip.h"

#include <zip.h>

#include <memory>

namespace kuz::common {

namespace {

// Far above any sheet of a workbook, far below what would take the terminal's memory.
constexpr zip_uint64_t kMaximoParte = 64 * 1024 * 1024;

} // namespace

std::optional<QByteArray> LeeParteZip(zip *z, const char *nombre, bool &danada)
{
    zip_stat_t st;
    zip_stat_init(&st);
    if (zip_stat(z, nombre, 0, &st) != 0)
        return std::nullopt;
    const bool conTamano = (st.valid & ZIP_STAT_SIZE) != 0;
    if (conTamano && st.size > kMaximoParte) {
        danada = true;
        return std::nullopt;
    }
    std::unique_ptr<zip_file_t, decltype(&zip_fclose)> f(zip_fopen(z, nombre, 0), &zip_fclose);
    if (!f) {
        danada = true;
        return std::nullopt;
    }
    QByteArray datos;
    char trozo[64 * 1024];
    for (;;) {
        const zip_int64_t leidos = zip_fread(f.get(), trozo, sizeof trozo);
        if (leidos < 0) {
            danada = true;
            return std::nullopt;
        }
        if (leidos == 0)
            break;
        // Tested before the append, so the buffer stays within the bound even when the directory
        // declares no size.
        if (zip_uint64_t(datos.size()) + zip_uint64_t(leidos) > kMaximoParte) {
            danada = true;
            return std::nullopt;
        }
        datos.append(trozo, qsizetype(leidos));
    }
    // Data that ends short of the declared size counts as damage too.
    if (conTamano && zip_uint64_t(datos.size()) != st.size) {
        danada = true;
        return std::nullopt;
    }
    return datos;
}

} // namespace kuz::common
