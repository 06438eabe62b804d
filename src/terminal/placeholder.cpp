// placeholder until the terminal backends land
