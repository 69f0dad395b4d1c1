#include "Console.h"
#include "Itinerary.h"
#include "TripFile.h"

#include <fstream>
#include <iostream>

// Kestrane: reads the trip in "input.txt", writes its cost report and holds the console.
int main() {
    Itinerary list;
    std::ifstream inFile;
    if (!openTripFile(inFile)) {
        std::cout << "Error: Cannot find or open input.txt" << std::endl;
        return 0;
    }
    readLegs(inFile, list);
    inFile.close();
    list.print(std::cout);
    pauseConsole();
    return 0;
}
