#pragma once

#include <QString>

#include <functional>

// The printer questions a person answers before or after a print: whether the department's
// ticket printer is there, and whether to try a refused job again.
namespace kuz::printing {

// How many times the retry question is asked for one job at most.
inline constexpr int kMaximoReintentos = 5;

// Runs `envio` and, while it fails, asks "Impresora no preparada desea reintentar..." under
// `titulo`; true once it succeeded, false when the answer is no or after kMaximoReintentos
// retries that failed too.
bool ReintentaImpresion(const std::function<bool()> &envio, const QString &titulo);

// The department's ticket printer is defined and takes jobs, after the retries the person
// asked for.
bool CompruebaImpresora(int idDepartamento);

} // namespace kuz::printing
