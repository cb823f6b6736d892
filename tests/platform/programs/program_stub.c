// Stands in for an engine built by the development system: a Windows program whose resources
// hold the locator "PICKLE"/101 (unpatched), an icon and a version resource. The image tool
// appends an application to a copy of it and patches the locator, as the development system
// does with its engine. The engine never runs its code.
int WinMainCRTStartup(void) { return 0; }
