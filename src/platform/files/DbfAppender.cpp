/*
 * Adds records to the end of a dBase table that other programs share, and marks records deleted.
 * open() learns the field table from the header, and append() uses it to turn each RegistroDbf
 * into bytes before asking for any lock. Then the order is fixed: append lock, count, record
 * locks, index locks and key places, records, header, keys. Failures before the write leave the
 * table as it was; later ones put the end mark back or leave deletion marks. Estado carries what
 * these steps share, including the size and count left by the last append.
 */
#include "platform/files/DbfAppender.h"

#include "platform/core/Clock.h"
#include "platform/core/Codepage.h"
#include "platform/files/BloqueoFichero.h"
#include "platform/files/CampoDbf.h"
#include "platform/files/NtxIndex.h"

#include <QFile>
#include <QScopeGuard>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kuz::platform {

// The setters only collect values in the order of the calls and return the record for chaining.
// Neither the field name nor the type is checked here; construye() does that against the table's
// own fields.
RegistroDbf &RegistroDbf::texto(const QString &campo, const QString &valor)
{
    m_valores.emplace_back(campo, valor);
    return *this;
}

RegistroDbf &RegistroDbf::numero(const QString &campo, Importe valor)
{
    m_valores.emplace_back(campo, valor);
    return *this;
}

RegistroDbf &RegistroDbf::numero(const QString &campo, double valor)
{
    m_valores.emplace_back(campo, valor);
    return *this;
}

RegistroDbf &RegistroDbf::numero(const QString &campo, qint64 valor)
{
    m_valores.emplace_back(campo, valor);
    return *this;
}

RegistroDbf &RegistroDbf::fecha(const QString &campo, const QDate &valor)
{
    m_valores.emplace_back(campo, valor);
    return *this;
}

RegistroDbf &RegistroDbf::logico(const QString &campo, bool valor)
{
    m_valores.emplace_back(campo, valor);
    return *this;
}

namespace {

constexpr int kCabeceraFija = 32;
constexpr int kDescriptor = 32;
constexpr char kFinFichero = 0x1A;

// A number as the table keeps it: point, exactly `decimales` places, a minus sign in front.
// The digits of `n` written backwards from `fin`; the first one written.
char *digitos(char *fin, quint64 n, int minimo = 1)
{
    char *p = fin;
    // The body runs at least once, so 0 still gives one digit, and `minimo` pads with zeros on the
    // left: 5 with a minimum of 2 is written "05".
    do {
        *--p = char('0' + n % 10);
        n /= 10;
    } while (n != 0 || fin - p < minimo);
    return p;
}

// A number as the table keeps it: point, exactly `decimales` places, a minus sign in front.
// Made in one buffer: a ticket's records write dozens of them.
QByteArray textoImporte(Importe valor, int decimales)
{
    // An amount has four places of its own, so it is rounded to at most four. The sign is then
    // taken from the rounded units, and a small negative that rounds to zero gets no minus.
    const int enImporte = std::min(decimales, Importe::kDecimales);
    const qint64 unidades = valor.redondea(enImporte).units();
    const quint64 magnitud = unidades < 0 ? quint64(-unidades) : quint64(unidades);
    char buffer[48];
    char *const fin = buffer + sizeof buffer;
    char *p = fin;
    if (decimales > 0) {
        // The fraction is cut to the places wanted and keeps its leading zeros. 12.5 with 2 places
        // is 125000 units: 5000 / 100 gives "50", and the whole part "12". For 0.05 it is 500 /
        // 100 = 5, written "05".
        const quint64 fraccion = (magnitud % quint64(Importe::kEscala))
            / quint64(potencia10(Importe::kDecimales - enImporte));
        p = enImporte > 0 ? digitos(p, fraccion, enImporte) : p;
        *--p = '.';
    }
    p = digitos(p, magnitud / quint64(Importe::kEscala));
    if (unidades < 0)
        *--p = '-';
    // Places beyond the amount's own four are zeros.
    const qsizetype ceros = std::max(0, decimales - enImporte);
    // The array starts full of '0' and the text is copied over its front, so the extra places need
    // no loop: 12.5 with 6 places is "12.5000" followed by two zeros.
    QByteArray t(qsizetype(fin - p) + ceros, '0');
    std::memcpy(t.data(), p, size_t(fin - p));
    return t;
}

QByteArray textoEntero(qint64 valor, int decimales)
{
    char buffer[24];
    char *const fin = buffer + sizeof buffer;
    // Negated as unsigned, because the lowest qint64 has no positive counterpart and negating it
    // as signed would overflow.
    const quint64 magnitud = valor < 0 ? 0 - quint64(valor) : quint64(valor);
    char *p = digitos(fin, magnitud);
    if (valor < 0)
        *--p = '-';
    // One character more than the places, for the point, which then replaces the first of these
    // zeros: 7 with 2 places becomes "7000" and then "7.00".
    const qsizetype ceros = decimales > 0 ? decimales + 1 : 0;
    QByteArray t(qsizetype(fin - p) + ceros, '0');
    std::memcpy(t.data(), p, size_t(fin - p));
    if (ceros > 0)
        t.data()[fin - p] = '.';
    return t;
}

// Only numbers have a text here, since only the messages about numeric fields show a value. 17
// significant digits are enough to tell any two doubles apart.
QString mostrable(const RegistroDbf::Valor &valor)
{
    if (const auto *i = std::get_if<Importe>(&valor))
        return i->toString(4);
    if (const auto *d = std::get_if<double>(&valor))
        return QString::number(*d, 'g', 17);
    if (const auto *e = std::get_if<qint64>(&valor))
        return QString::number(*e);
    return {};
}

} // namespace

struct DbfAppender::Estado
{
    QString ruta;
    QString nombre; // as the messages show it
    // Stays -1 until the table is open, so that the destructor closes nothing when open() gives up
    // earlier.
    int fd = -1;
    QByteArray codepage;
    std::chrono::milliseconds espera { 5000 };
    int longitudCabecera = 0;
    int longitudRegistro = 0;
    CamposDbf campos;
    std::vector<NtxIndex> indices;
    // The last count read or written. It is mutable because leeCuenta() refreshes it from const
    // methods such as recordCount().
    mutable int cuenta = 0;
    // The file's size after our last append and the count it left, while nobody else has
    // appended since: spares asking the system on every record.
    qint64 tamanoConocido = -1;
    // Trusted only together with tamanoConocido: a count in the file that differs from this one
    // means somebody else has appended, and the size must be asked for again.
    int cuentaConocida = -1;

    ~Estado()
    {
        if (fd >= 0)
            ::close(fd);
    }

    Result<QByteArray> construye(const RegistroDbf &registro) const;
    QByteArray codifica(const QString &texto) const
    {
        // Plain ASCII is the same in every code page the front office uses.
        bool ascii = true;
        for (const QChar c : texto)
            ascii = ascii && c.unicode() < 0x80;
        return ascii ? texto.toLatin1() : Codepage::encode(texto, codepage.constData());
    }
    Result<int> leeCuenta() const;
};

Result<QByteArray> DbfAppender::Estado::construye(const RegistroDbf &registro) const
{
    // Starting from blanks gives fields without a value their empty form, and leaves byte 0, the
    // deletion mark, as a blank: a live record.
    QByteArray r(longitudRegistro, ' ');
    for (const auto &[nombreCampo, valor] : registro.valores()) {
        const CampoDbf *c = buscaCampo(campos, nombreCampo);
        if (!c)
            return Result<QByteArray>::failure(
                QStringLiteral("El campo %1 no existe en el fichero %2").arg(nombreCampo, nombre));
        QByteArray bytes; // left-justified in the field, numbers right-justified
        bool derecha = false;
        // Built only when called, and used by every case whose value holds another type than the
        // field takes.
        const auto tipoErroneo = [&] {
            return Result<QByteArray>::failure(
                QStringLiteral("El campo %1 del fichero %2 no admite ese tipo de valor")
                    .arg(c->nombre, nombre));
        };
        switch (c->tipo) {
        case 'C':
            if (!std::holds_alternative<QString>(valor))
                return tipoErroneo();
            bytes = codifica(std::get<QString>(valor));
            break;
        case 'N':
        case 'F': {
            if (const auto *i = std::get_if<Importe>(&valor))
                bytes = textoImporte(*i, c->decimales);
            else if (const auto *d = std::get_if<double>(&valor)) {
                // Doubles are written by way of Importe, so they are rounded as amounts are and
                // carry no more than four places of their own. A value that Importe refuses fails
                // here.
                const auto importe = Importe::fromDouble(*d);
                if (!importe.ok())
                    return Result<QByteArray>::failure(
                        QStringLiteral("El valor %1 no es un número válido para el campo %2 del "
                                       "fichero %3")
                            .arg(mostrable(valor), c->nombre, nombre));
                bytes = textoImporte(*importe, c->decimales);
            } else if (const auto *e = std::get_if<qint64>(&valor))
                bytes = textoEntero(*e, c->decimales);
            else
                return tipoErroneo();
            // Checked on the finished text, with sign and point counted: -12.50 takes 6 positions.
            // A number is refused rather than cut, because losing digits would change its value,
            // while a text that is too long is cut further down.
            if (bytes.size() > c->ancho)
                return Result<QByteArray>::failure(
                    QStringLiteral("El valor %1 no cabe en el campo %2 del fichero %3 (%4 "
                                   "posiciones con %5 decimales)")
                        .arg(mostrable(valor), c->nombre, nombre)
                        .arg(c->ancho)
                        .arg(c->decimales));
            derecha = true;
            break;
        }
        case 'D': {
            const auto *d = std::get_if<QDate>(&valor);
            if (!d)
                return tipoErroneo();
            int ano = 0, mes = 0, dia = 0;
            if (d->isValid())
                d->getDate(&ano, &mes, &dia);
            // Years 1 to 9999 are composed as one number, which avoids formatting through QString:
            // 7 March 2024 is 2024 * 10000 + 3 * 100 + 7 = 20240307. An invalid date keeps year 0
            // and ends up as eight blanks.
            if (ano > 0 && ano <= 9999) {
                char fecha[8];
                digitos(fecha + 8, quint64(ano * 10000 + mes * 100 + dia), 8);
                bytes = QByteArray(fecha, 8);
            } else {
                bytes = d->isValid() ? d->toString(QStringLiteral("yyyyMMdd")).toLatin1()
                                     : QByteArray(8, ' ');
            }
            break;
        }
        case 'L': {
            const auto *b = std::get_if<bool>(&valor);
            if (!b)
                return tipoErroneo();
            // Writing byte 0 needs a width of at least 1, which holds because open() refuses
            // fields of width zero.
            bytes = QByteArray(c->ancho, ' ');
            bytes[0] = *b ? 'T' : 'F';
            break;
        }
        default:
            return tipoErroneo();
        }
        // Placed in the record's own bytes: no padded copy of each value.
        char *campo = r.data() + c->desplazamiento;
        // The copy never goes past the field, whatever the length of the value, so a neighbouring
        // field cannot be overwritten. The field is blanked first, so when a field is given twice
        // the later value leaves nothing of the earlier one.
        const qsizetype n = std::min<qsizetype>(bytes.size(), c->ancho);
        std::memset(campo, ' ', size_t(c->ancho));
        std::memcpy(campo + (derecha ? c->ancho - n : 0), bytes.constData(), size_t(n));
    }
    return r;
}

Result<int> DbfAppender::Estado::leeCuenta() const
{
    // The count is the four bytes from offset 4 of the header. It is read from the file at each
    // call because other programs change it, and a count that an int cannot hold is refused.
    uchar b[4];
    if (!leeEn(fd, b, sizeof b, 4))
        return Result<int>::failure(motivoSistema(errno, nombre));
    const quint32 n = leeU32(b);
    if (n > quint32(std::numeric_limits<int>::max()))
        return Result<int>::failure(
            QStringLiteral("El fichero %1 no es una tabla dBase válida").arg(nombre));
    cuenta = int(n);
    return cuenta;
}

DbfAppender::DbfAppender(std::unique_ptr<Estado> estado)
    : m_estado(std::move(estado))
{ }

DbfAppender::~DbfAppender() = default;
DbfAppender::DbfAppender(DbfAppender &&) noexcept = default;
DbfAppender &DbfAppender::operator=(DbfAppender &&) noexcept = default;

Result<DbfAppender> DbfAppender::open(const QString &path, const Opciones &opciones)
{
    // Every failure up to the indexes carries the table's code, so that a caller can tell it from
    // a failed index.
    const auto falla
        = [&](const QString &motivo) { return Result<DbfAppender>::failure(motivo, kFalloTabla); };
    auto e = std::make_unique<Estado>();
    e->ruta = path;
    e->nombre = path;
    e->codepage = opciones.codepage ? QByteArray(opciones.codepage) : QByteArray("CP850");
    e->espera = opciones.esperaBloqueo;

    const QByteArray ruta = QFile::encodeName(path);
    struct stat st;
    if (::stat(ruta.constData(), &st) != 0)
        return falla(motivoSistema(errno, path));
    if (!S_ISREG(st.st_mode))
        return falla(QStringLiteral("%1 no es un fichero").arg(path));
    // The front office's read-only mark is kept even where our user could write past it.
    if ((st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0)
        return falla(QStringLiteral("El fichero %1 es de solo lectura").arg(path));
    e->fd = abreParaEscribir(ruta);
    if (e->fd < 0)
        return falla(motivoSistema(errno, path));

    const auto noValida = [&] {
        return falla(QStringLiteral("El fichero %1 no es una tabla dBase válida").arg(path));
    };
    uchar cab[kCabeceraFija];
    // A read that ends in EIO is reported as an invalid table; any other error keeps the system's
    // reason.
    if (!leeEn(e->fd, cab, sizeof cab, 0))
        return errno == EIO ? noValida() : falla(motivoSistema(errno, path));
    e->cuenta = int(leeU32(cab + 4));
    e->longitudCabecera = leeU16(cab + 8);
    e->longitudRegistro = leeU16(cab + 10);
    // The smallest table accepted has the fixed part, one descriptor and the end byte, 65 bytes in
    // all, and records of a deletion mark and one byte. The count was converted to int above, so
    // its range must be checked before anything uses it.
    if (e->longitudCabecera < kCabeceraFija + kDescriptor + 1 || e->longitudRegistro < 2
        || leeU32(cab + 4) > quint32(std::numeric_limits<int>::max()))
        return noValida();
    QByteArray descriptores(e->longitudCabecera - kCabeceraFija, '\0');
    if (!leeEn(e->fd, descriptores.data(), size_t(descriptores.size()), kCabeceraFija))
        return noValida();
    // Offsets are not read from the descriptors but added up from the widths, starting after the
    // deletion mark: fields of 6 and 10 bytes lie at 1 and 7, in records of 17.
    int desplazamiento = 1;
    for (int p = 0; p + kDescriptor <= descriptores.size() && descriptores[p] != '\x0D';
         p += kDescriptor) {
        const auto *d = reinterpret_cast<const uchar *>(descriptores.constData() + p);
        CampoDbf c;
        const QByteArray nombre(reinterpret_cast<const char *>(d), 11);
        c.nombre = QString::fromLatin1(nombre.left(nombre.indexOf('\0'))).trimmed();
        c.tipo = char(d[11]);
        c.ancho = d[16];
        c.decimales = d[17];
        if (c.tipo == 'C') { // Clipper's wide texts keep the high byte of the width there
            // With 44 in the width byte and 1 in the decimals byte, the width is 44 + 256 = 300.
            c.ancho += 256 * c.decimales;
            c.decimales = 0;
        }
        c.desplazamiento = desplazamiento;
        desplazamiento += c.ancho;
        if (c.nombre.isEmpty() || c.ancho == 0)
            return noValida();
        e->campos.push_back(c);
    }
    // The widths and the deletion mark must add up to the header's record length exactly.
    // Otherwise the offsets would not match the records, and construye() would write in the wrong
    // places.
    if (e->campos.empty() || desplazamiento != e->longitudRegistro)
        return noValida();

    for (qsizetype i = 0; i < opciones.indices.size(); ++i) {
        // Each index is opened against the field table just read. value(i) gives an empty
        // expression when the list is shorter than that of the indexes, so the expressions may be
        // left out.
        auto indice = NtxIndex::open(opciones.indices[i], e->campos, opciones.expresiones.value(i));
        if (!indice.ok())
            return Result<DbfAppender>::failure(
                QStringLiteral("Imposible abrir archivo indices %1: %2")
                    .arg(opciones.indices[i], indice.error()),
                kFalloIndice);
        e->indices.push_back(std::move(indice.value()));
    }
    return DbfAppender(std::move(e));
}

Result<DbfAppender> DbfAppender::open(const QString &path)
{
    return open(path, Opciones {});
}

bool DbfAppender::hasField(const QString &name) const
{
    return m_estado && buscaCampo(m_estado->campos, name) != nullptr;
}

int DbfAppender::recordCount() const
{
    if (!m_estado)
        return 0;
    // Read afresh, so that records added by others are counted; if the read fails, the last known
    // count is given.
    const auto n = m_estado->leeCuenta();
    return n.ok() ? *n : m_estado->cuenta;
}

Result<int> DbfAppender::append(const RegistroDbf &registro)
{
    return append(std::vector<RegistroDbf> { registro });
}

Result<int> DbfAppender::append(const std::vector<RegistroDbf> &registros)
{
    if (!m_estado)
        return Result<int>::failure(QStringLiteral("La tabla no está abierta"));
    Estado &e = *m_estado;
    // With nothing to append, the answer is the last known count, with neither a lock nor a read.
    if (registros.empty())
        return e.cuenta;
    QByteArray bytes;
    // One byte more than the records need, for the end mark that is added just before the write.
    bytes.reserve(qsizetype(registros.size()) * e.longitudRegistro + 1);
    for (const RegistroDbf &registro : registros) {
        // All the records are built before the first lock: a bad value in any of them fails with
        // nothing written, and others are not kept waiting during the conversion.
        auto r = e.construye(registro);
        if (!r.ok())
            return Result<int>::failureOf(r);
        bytes += *r;
    }
    const int k = int(registros.size());

    // Held before the count is read. Two writers reading the same count without it would both
    // place their records at the same offset.
    auto anade = BloqueoFichero::toma(e.fd, rangosClipper::kAnade, 1, e.espera, e.nombre);
    if (!anade.ok())
        return Result<int>::failureOf(anade);
    // Another terminal or the front office may have appended since we opened.
    const auto cuenta = e.leeCuenta();
    if (!cuenta.ok())
        return Result<int>::failureOf(cuenta);
    // The number of the first new record counted from 0, and also how many records precede it.
    // Locks and indexes count from 1, hence the n + 1 below.
    const int n = *cuenta;
    // The new records' locks, one byte each, in one range.
    auto registroBloqueado
        = BloqueoFichero::toma(e.fd, rangosClipper::registro(n + 1), k, e.espera, e.nombre);
    if (!registroBloqueado.ok())
        return Result<int>::failureOf(registroBloqueado);

    // Every index locked and its keys' places found (their pages checked) before anything is
    // written.
    std::vector<BloqueoFichero> bloqueosIndice;
    // claves[i][j] is the key of new record j in index i; lugares[i] is the place of the first
    // record's key only.
    std::vector<std::vector<QByteArray>> claves(e.indices.size());
    std::vector<std::shared_ptr<NtxIndex::Lugar>> lugares;
    for (size_t i = 0; i < e.indices.size(); ++i) {
        NtxIndex &indice = e.indices[i];
        auto b = indice.bloquea(e.espera);
        if (!b.ok())
            return Result<int>::failure(b.error(), kFalloIndice);
        bloqueosIndice.push_back(std::move(b.value()));
        for (int j = 0; j < k; ++j) {
            // The key is made from the very bytes that will be written, so the two cannot differ.
            // With records of 20 bytes, record j = 2 is the slice from 40 to 59.
            claves[i].push_back(
                indice.clave(bytes.mid(qsizetype(j) * e.longitudRegistro, e.longitudRegistro)));
            // The later keys are looked up as well, so that a failing lookup is met before the
            // write, but their places are dropped: inserting an earlier key can move them.
            auto lugar = indice.busca(claves[i].back(), j == 0);
            if (!lugar.ok())
                return Result<int>::failure(QStringLiteral("Imposible abrir archivo indices %1: %2")
                                                .arg(indice.ruta(), lugar.error()),
                    kFalloIndice);
            if (j == 0)
                lugares.push_back(*lugar);
        }
    }
    // Runs at every return from here on. Being declared after the index locks, it is also
    // destroyed before them, so the table's locks go first.
    const auto sueltaTabla = qScopeGuard(
        [&] { BloqueoFichero::sueltaJuntos(anade.value(), registroBloqueado.value()); });

    // With a header of 97 bytes, records of 20 and n = 3, the new ones start at 97 + 60 = 157, on
    // top of the old end mark if there is one.
    const off_t donde = off_t(e.longitudCabecera) + off_t(n) * e.longitudRegistro;
    bytes.append(kFinFichero);
    // What the records replace (the end mark, or nothing): put back if the write is cut short.
    off_t tamano = off_t(e.tamanoConocido);
    if (e.tamanoConocido < 0 || e.cuentaConocida != n) {
        struct stat st;
        if (::fstat(e.fd, &st) != 0)
            return Result<int>::failure(motivoSistema(errno, e.nombre));
        tamano = st.st_size;
    }
    // Forgotten until the append has gone through, so that any failure in between makes the next
    // one ask the system for the size.
    e.tamanoConocido = -1;
    QByteArray anterior;
    if (tamano == donde + 1)
        anterior = QByteArray(1, kFinFichero); // as good as read: the end mark goes back
    else if (tamano > donde) {
        // Only the bytes about to be overwritten are kept, not the whole tail of the file.
        anterior.resize(qsizetype(std::min<off_t>(tamano - donde, bytes.size())));
        if (!leeEn(e.fd, anterior.data(), size_t(anterior.size()), donde))
            return Result<int>::failure(motivoSistema(errno, e.nombre));
    }
    if (!escribeEn(e.fd, bytes.constData(), size_t(bytes.size()), donde)) {
        // Saved now because the calls that restore the file may change errno, and the message must
        // give the reason of the first failure.
        const int error = errno;
        if (!anterior.isEmpty())
            escribeEn(e.fd, anterior.constData(), size_t(anterior.size()), donde);
        // Takes off what a partial write added past the old size. The cut never falls before
        // `donde`, where the existing records end.
        if (::ftruncate(e.fd, std::max(tamano, donde)) != 0) { }
        return Result<int>::failure(motivoSistema(error, e.nombre));
    }

    // Bytes 1 to 7 of the header: the date, with the year counted from 1900 (2024 is 124), and the
    // record count. They are written after the records, so that the count never covers records
    // still to be written.
    char cabecera[7];
    const QDate hoy = Clock::today();
    cabecera[0] = char(std::clamp(hoy.year() - 1900, 0, 255));
    cabecera[1] = char(hoy.month());
    cabecera[2] = char(hoy.day());
    escribeU32(cabecera + 3, quint32(n + k));
    if (!escribeEn(e.fd, cabecera, sizeof cabecera, 1)) {
        const int error = errno;
        // Not counted, so not there: the end mark goes back where it was.
        escribeEn(e.fd, &kFinFichero, 1, donde);
        // Cut to the end mark, unless the file was already longer than that.
        if (::ftruncate(e.fd, std::max(tamano, donde + 1)) != 0) { }
        return Result<int>::failure(motivoSistema(error, e.nombre));
    }
    e.cuenta = n + k;
    e.cuentaConocida = n + k;
    // Two records of 20 bytes at 157, with the end mark, give 157 + 41 = 198. The next append
    // finds n = 5 and starts at 197, so the size is one past its start and the end mark need not
    // be read.
    e.tamanoConocido = std::max<qint64>(tamano, donde + bytes.size());

    // Record by record, its key in every index; the places of the later keys are found again
    // in the pages the earlier ones left (all read and checked above, or written since).
    for (int j = 0; j < k; ++j) {
        for (size_t i = 0; i < e.indices.size(); ++i) {
            // The first record's places, found before the write, still hold, as nothing has been
            // inserted since. For the later ones the search is made again.
            std::shared_ptr<NtxIndex::Lugar> lugar = j == 0 ? lugares[i] : nullptr;
            Status st;
            if (!lugar) {
                auto otra = e.indices[i].busca(claves[i][size_t(j)], false);
                if (otra.ok())
                    lugar = *otra;
                else
                    st = Status::failureOf(otra);
            }
            if (st.ok())
                st = e.indices[i].inserta(*lugar, claves[i][size_t(j)], quint32(n + j + 1));
            if (!st.ok()) {
                // The records not in every index stay, counted, but deleted: the front office
                // never sees one half indexed.
                const char borrado = '*';
                // Marked from the failing record on: with n = 10, k = 3 and j = 1, records 11 and
                // 12 get the mark and record 10 stays live, its keys being in every index. The
                // count already written is not taken back.
                for (int m = j; m < k; ++m)
                    escribeEn(e.fd, &borrado, 1, donde + off_t(m) * e.longitudRegistro);
                // The record numbers shown count from 1. The table's name is left as the last
                // placeholder in both texts, and the arg() call below fills it in.
                const QString cuales = k - j == 1
                    ? QStringLiteral("el registro %1 de %2 queda borrado").arg(n + j + 1)
                    : QStringLiteral("los registros %1 a %2 de %3 quedan borrados")
                          .arg(n + j + 1)
                          .arg(n + k);
                return Result<int>::failure(
                    QStringLiteral("Imposible actualizar el índice %1: %2; %3")
                        .arg(e.indices[i].ruta(), st.error(), cuales.arg(e.nombre)),
                    kFalloIndice);
            }
        }
    }
    return n;
}

Result<bool> DbfAppender::marcaBorrado(int registro)
{
    if (!m_estado)
        return Result<bool>::failure(QStringLiteral("La tabla no está abierta"));
    Estado &e = *m_estado;
    const auto cuenta = e.leeCuenta();
    if (!cuenta.ok())
        return Result<bool>::failureOf(cuenta);
    // Checked before the lock and the write, since a mark past the count would land on the end
    // mark or beyond the records.
    if (registro < 0 || registro >= *cuenta)
        return Result<bool>::failure(QStringLiteral("El registro %1 no existe en el fichero %2")
                                         .arg(registro + 1)
                                         .arg(e.nombre));
    // Only this record's lock is taken, not the one for appending, and the indexes are left alone:
    // the keys of a deleted record stay in them.
    auto bloqueo
        = BloqueoFichero::toma(e.fd, rangosClipper::registro(registro + 1), 1, e.espera, e.nombre);
    if (!bloqueo.ok())
        return Result<bool>::failureOf(bloqueo);
    const off_t donde = off_t(e.longitudCabecera) + off_t(registro) * e.longitudRegistro;
    char marca = 0;
    // Read again under the lock: another terminal may have deleted it meanwhile.
    if (!leeEn(e.fd, &marca, 1, donde))
        return Result<bool>::failure(motivoSistema(errno, e.nombre));
    // Already deleted is not a failure: the result is ok and holds false, so of two callers
    // deleting the same record only one is told true.
    if (marca == '*')
        return false;
    const char borrado = '*';
    if (!escribeEn(e.fd, &borrado, 1, donde))
        return Result<bool>::failure(motivoSistema(errno, e.nombre));
    return true;
}

} // namespace kuz::platform
