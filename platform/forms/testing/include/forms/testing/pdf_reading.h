// Tests of printing: the PDF destination set in the user settings, and a PDF read back through
// the document tools (pdftotext, pdfinfo, pdftoppm), started without a shell.
#pragma once

#include <string>
#include <vector>

namespace forms::testing {

// Makes the prints of this process go to the file; an empty path removes the setting.
void print_to_pdf(const std::string &pdf_file);

// The text of the PDF's pages in their layout, pages separated by form feeds; empty when the
// file cannot be read.
std::string pdf_text(const std::string &pdf_file);
// The text of each page, from the first.
std::vector<std::string> pdf_pages(const std::string &pdf_file);
// The number of pages that pdfinfo reports; -1 when it cannot read the file.
int pdf_page_count(const std::string &pdf_file);
// Whether the texts stand in text in this order, each found after the one before.
bool in_order(const std::string &text, const std::vector<std::string> &expected);
// Writes page 1 as the picture <png_stem>.png at 60 dots an inch; false when that failed.
bool pdf_first_page_picture(const std::string &pdf_file, const std::string &png_stem);

}  // namespace forms::testing
