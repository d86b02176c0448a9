// Generates the sample month file.
int main() { return 0; }
