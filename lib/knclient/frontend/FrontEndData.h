#pragma once
#include <string>

class FrontEndServices;
class KorvaneUI;
class UIBaseObject;
class UIDataSource;

// The records the front-end screens share through the markup's
// "Datasources" folder.

// "Datasources.<name>", made in the folder when the markup has none; null
// without the folder.
UIDataSource* FindOrMakeDataSource(KorvaneUI& ui, const char* name);
// Fills the source with the news items of the services' folder and language.
void LoadNewsInto(UIDataSource& source, const FrontEndServices& services);
// A row's text property; empty without the row or the property.
std::u16string ReadRowText(const UIBaseObject* row, const char* name);
