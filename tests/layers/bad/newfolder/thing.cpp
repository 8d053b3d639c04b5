// Defines one free function that takes nothing and returns 1.
int thing() { return 1; }
