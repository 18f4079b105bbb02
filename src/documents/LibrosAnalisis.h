#pragma once

namespace kuz::documents {

// Registers the history window's two workbooks: "Command5" ("Mandar a Excel", the detailed
// register) and "ImprimeTotalesExcel" (the invoice totals to "<< Excel >>"). Each runs on the
// shared connection, drives the window's "ProgressBar1", saves its workbook under listados/ and
// tells a failure in a notice.
void registraLibrosAnalisis();

} // namespace kuz::documents
