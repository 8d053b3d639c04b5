#include "sandbox/toolMenu_Controller.h"

void toolMenu_Controller::start() {}
void toolMenu_Controller::Tool_Select_(int) {}
void toolMenu_Controller::Toggle_ToolMenu() {}
