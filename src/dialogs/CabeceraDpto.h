#pragma once

namespace kuz::platform {
class Form;
}

namespace kuz::dialogs {

// Called by a per-department maintenance window when it loads: copies the sales screen's
// current department into the window's header (`cCodDpto`/`cDpto`, on `frmProd` the pair
// `cCodDptoIni`/`cDptoIni`) and, except on `frmProd`, makes that department's currency and
// all-inclusive flag the current ones. With no departments at all it says so. Always true.
bool CargaDptoFormulario(platform::Form *formulario);

} // namespace kuz::dialogs
