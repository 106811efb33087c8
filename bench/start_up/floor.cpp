// The start-up benchmark's floor: a program that returns at once, linked with the same
// libraries as robot-rescue, so that exec and the dynamic loader's share shows apart.

int main() {
    return 0;
}
